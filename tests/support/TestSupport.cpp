// Temporary folders, whole-file helpers and locale switching.
#include "tests/support/TestSupport.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr const char* kLocale = "de_DE.UTF-8";
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "library-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) mPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

DecimalCommaLocale::DecimalCommaLocale()
{
    const auto decimalComma = [] { return std::string(std::localeconv()->decimal_point) == ","; };
    if (std::setlocale(LC_ALL, kLocale))
    {
        mActive = decimalComma();
        return;
    }
    // localedef needs no rights when it writes to a folder of its own; LOCPATH points setlocale there.
    const std::string folder = (std::filesystem::temp_directory_path() / "library-test-locales").string();
    const std::string target = folder + "/" + kLocale;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!std::filesystem::exists(target + "/LC_NUMERIC"))
    {
        // Built aside and renamed into place, as tests running side by side may build it at the same time. localedef
        // may warn and still build the locale, so its files decide.
        const std::string aside = folder + "/building-" + std::to_string(getpid());
        const std::string command = "localedef -i de_DE -f UTF-8 '" + aside + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        std::filesystem::rename(aside, target, ignored);
        std::filesystem::remove_all(aside, ignored);
        if (!std::filesystem::exists(target + "/LC_NUMERIC")) return;
    }
    setenv("LOCPATH", folder.c_str(), 1);
    mActive = std::setlocale(LC_ALL, kLocale) != nullptr && decimalComma();
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_ALL, "C");
}

ScopedDataHome::ScopedDataHome(const std::string& path)
{
    if (const char* old = std::getenv("XDG_DATA_HOME"))
    {
        mOld = old;
        mHadOld = true;
    }
    setenv("XDG_DATA_HOME", path.c_str(), 1);
}

ScopedDataHome::~ScopedDataHome()
{
    if (mHadOld)
        setenv("XDG_DATA_HOME", mOld.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
