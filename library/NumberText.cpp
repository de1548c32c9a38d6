// std::to_chars and std::from_chars never consult the locale.
#include "library/NumberText.h"

#include <charconv>
#include <cmath>

std::string FormatValue(double value)
{
    constexpr int kDecimals = 6;
    char buffer[400]; // the longest fixed form of a double: 309 digits, sign, point, six decimals
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kDecimals);
    return std::string(buffer, result.ptr);
}

std::optional<double> ParseValue(std::string_view text)
{
    constexpr std::size_t kLongestNumber = 400;
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    std::string number(text.substr(start, kLongestNumber));
    if (number[0] == '+') number.erase(0, 1);
    if (number.find('.') == std::string::npos)
        if (const auto comma = number.find(','); comma != std::string::npos) number[comma] = '.';
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the range: an exponent below zero made it too small, any other too large.
        const auto exponent = number.find_first_of("eE");
        const bool tiny = exponent != std::string::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        const double magnitude = tiny ? 0.0 : HUGE_VAL;
        return number[0] == '-' ? -magnitude : magnitude;
    }
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}
