# Warnings are errors in our own code; call project_warnings(target) on every target we write.
# -Wrestrict is off: g++ 12 reports it falsely inside std::string at -O3 (its bug 105329).
function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
