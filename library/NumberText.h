// Parameter values as text in preset files and saved state, the same in every locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Six decimals with a decimal point: "0.500000", "-12.000000".
std::string FormatValue(double value);

// Reads a number as the files hold it: blanks before it, a sign, digits with a decimal point (or the comma that files
// written under a decimal-comma locale carry), an exponent; anything after it is ignored. Nothing when no number
// starts the text; an infinity for a number beyond the range of a double, and "nan" and "inf" as they stand.
std::optional<double> ParseValue(std::string_view text);
