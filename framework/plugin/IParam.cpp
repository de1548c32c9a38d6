// Parameter description, value keeping, display and parsing.
#include "framework/plugin/IParam.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Decimals a display shows for a step: 1 -> 0, 0.1 -> 1, 0.01 -> 2 (at most 6).
int DecimalsForStep(double step)
{
    constexpr int kMaxDecimals = 6;
    int decimals = 0;
    double scaled = std::fabs(step);
    // The tolerance absorbs binary rounding, as 0.1 has no exact form. A step of 0.25 becomes 2.5,
    // then 25, and gives 2 decimals; one third never becomes whole and stops at the cap.
    while (decimals < kMaxDecimals && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled))
    {
        scaled *= 10.0;
        ++decimals;
    }
    return decimals;
}

void FormatFixed(double value, int decimals, std::string& out)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.assign(buffer, result.ptr);
    // "-0.00" reads as a sign error to a user.
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
}
} // namespace

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

// Every Init method ends up here. Constrain reads the type, flags, range and step, so the default
// can be constrained only after these are set.
void IParam::InitCommon(EParamType type, const char* name, double defaultValue, double minValue, double maxValue,
                        double step, const char* label, int flags, const char* group, const IParamShape& shape)
{
    mType = type;
    mName = name ? name : "";
    mLabel = label ? label : "";
    mGroup = group ? group : "";
    mFlags = flags;
    // Limits given in reverse order are swapped, since std::clamp needs the lower one first.
    mMin = std::min(minValue, maxValue);
    mMax = std::max(minValue, maxValue);
    mStep = step;
    mDecimals = type == EParamType::Double ? DecimalsForStep(step) : 0;
    // The caller's shape may be a temporary, as the default argument is, so the parameter keeps
    // its own copy.
    mShape = shape.Clone();
    mDisplayTexts.clear();
    mDefault = Constrain(defaultValue);
    mValue.store(mDefault, std::memory_order_relaxed);
    mPrevious.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                      const char* offText, const char* onText)
{
    InitCommon(EParamType::Bool, name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags, group, ShapeLinear());
    // Texts can be added only after InitCommon, which clears the list.
    SetDisplayText(0.0, offText);
    SetDisplayText(1.0, onText);
}

void IParam::InitEnum(const char* name, int defaultValue, std::initializer_list<const char*> texts, int flags,
                      const char* group)
{
    InitEnum(name, defaultValue, static_cast<int>(texts.size()), "", flags, group);
    int index = 0;
    for (const char* text : texts) SetDisplayText(index++, text);
}

void IParam::InitEnum(const char* name, int defaultValue, int count, const char* label, int flags, const char* group)
{
    // Items count from 0, so 4 items give the range 0 to 3; a count of 0 gives 0 to 0.
    InitCommon(EParamType::Enum, name, defaultValue, 0.0, std::max(count - 1, 0), 1.0, label, flags, group,
               ShapeLinear());
}

void IParam::InitInt(const char* name, int defaultValue, int minValue, int maxValue, const char* label, int flags,
                     const char* group)
{
    InitCommon(EParamType::Int, name, defaultValue, minValue, maxValue, 1.0, label, flags, group, ShapeLinear());
}

void IParam::InitDouble(const char* name, double defaultValue, double minValue, double maxValue, double step,
                        const char* label, int flags, const char* group, const IParamShape& shape)
{
    InitCommon(EParamType::Double, name, defaultValue, minValue, maxValue, step, label, flags, group, shape);
}

double IParam::Constrain(double value) const
{
    // Neither the rounding nor the clamp would remove a NaN, and it would reach the audio thread.
    if (!std::isfinite(value)) value = mDefault;
    if (GetStepped())
    {
        const double step = mType == EParamType::Double ? mStep : 1.0;
        // Steps count from mMin, not from 0: with minimum 1 and step 4, 6 becomes 1 + round(1.25)
        // * 4 = 5. Rounding can pass the top, so the clamp comes last: with maximum 12, 12 rounds
        // to 13 and is cut back.
        if (step > 0.0) value = mMin + std::round((value - mMin) / step) * step;
    }
    return std::clamp(value, mMin, mMax);
}

void IParam::Set(double value)
{
    const double constrained = Constrain(value);
    const double current = Value();
    // Repeating the current value leaves mPrevious alone, so it still holds the value before the
    // last real change.
    if (constrained == current) return;
    mPrevious.store(current, std::memory_order_relaxed);
    mValue.store(constrained, std::memory_order_relaxed);
}

void IParam::ForgetPreviousValue()
{
    const double value = Constrain(Value());
    mValue.store(value, std::memory_order_relaxed);
    mPrevious.store(value, std::memory_order_relaxed);
}

void IParam::SetDefault(double value)
{
    // Only the target of SetToDefault moves; the current value stays.
    mDefault = Constrain(value);
}

double IParam::ToNormalized(double value) const
{
    return std::clamp(mShape->ValueToNormalized(Constrain(value), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
    // Returning the current value makes SetNormalized keep the parameter where it is; Constrain
    // alone would send it to the default.
    if (!std::isfinite(normalized)) return Value();
    return Constrain(mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this));
}

void IParam::SetDisplayText(double value, const char* text)
{
    for (auto& entry : mDisplayTexts)
    {
        // One text per value: setting a value again replaces its text instead of adding a second
        // entry.
        if (entry.value == value)
        {
            entry.text = text ? text : "";
            return;
        }
    }
    mDisplayTexts.push_back({value, text ? text : ""});
}

const char* IParam::GetDisplayText(double value) const
{
    for (const auto& entry : mDisplayTexts)
        if (entry.value == value) return entry.text.c_str();
    return nullptr;
}

const char* IParam::GetDisplayTextAtIdx(int index, double* value) const
{
    if (index < 0 || index >= NDisplayTexts()) return nullptr;
    if (value) *value = mDisplayTexts[index].value;
    return mDisplayTexts[index].text.c_str();
}

bool IParam::MapDisplayText(const char* text, double& value) const
{
    if (!text) return false;
    // Matching is exact, including case, and the first entry wins when two values share a text. On
    // failure `value` is untouched.
    for (const auto& entry : mDisplayTexts)
    {
        if (entry.text == text)
        {
            value = entry.value;
            return true;
        }
    }
    return false;
}

void IParam::GetDisplay(std::string& display, bool withDisplayText) const
{
    GetDisplay(Value(), false, display, withDisplayText);
}

void IParam::GetDisplay(double value, bool normalized, std::string& display, bool withDisplayText) const
{
    if (normalized) value = FromNormalized(value);
    if (withDisplayText)
    {
        // Looked up with the real value, before any sign flip for display.
        if (const char* text = GetDisplayText(value))
        {
            display = text;
            return;
        }
    }
    if (mFlags & kFlagNegateDisplay) value = -value;
    if (mType == EParamType::Double)
        FormatFixed(value, mDecimals, display);
    else
        display = std::to_string(static_cast<int>(std::lround(value)));
    // Tested after the negation, so with both flags a value of -3 shows as "+3".
    if ((mFlags & kFlagSignDisplay) && value > 0.0) display.insert(0, "+");
}

std::string IParam::DisplayString() const
{
    std::string display;
    GetDisplay(display);
    return display;
}

bool IParam::StringToValue(const char* text, double& value) const
{
    if (!text) return false;
    // Texts go first: an item named "2" gives that item's value, not the number 2.
    if (MapDisplayText(text, value)) return true;
    std::string number(text);
    const auto first = number.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    number.erase(0, first);
    // std::from_chars rejects a leading plus, which kFlagSignDisplay puts into displayed text.
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    // Typed text may use a decimal comma; values are read the same in every locale.
    std::replace(number.begin(), number.end(), ',', '.');
    double parsed = 0.0;
    // Parsing stops at the first character that cannot belong to the number, so "12,5 Hz" gives
    // 12.5.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    // Undoes the flip made by GetDisplay, so displayed text reads back with the right sign.
    if (mFlags & kFlagNegateDisplay) parsed = -parsed;
    value = Constrain(parsed);
    return true;
}
