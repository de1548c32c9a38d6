// One plug-in parameter: its description (name, range, shape, texts) and its current value.
#pragma once

#include "framework/plugin/ParamShape.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

enum class EParamType
{
    Bool,
    Int,
    Enum,
    Double
};

// Flags of a parameter; the values are part of what hosts and presets see.
enum EParamFlags : int
{
    kFlagsNone = 0,
    kFlagCannotAutomate = 1,
    kFlagStepped = 2,
    kFlagNegateDisplay = 4,
    kFlagSignDisplay = 8,
    kFlagMeta = 16,
};

// Values are read by the audio thread and written by any thread; each access is one atomic load or store.
// Integers, enumerations and switches are stepped to whole numbers. A double's step only sets how many decimals its
// display shows: a double keeps any value inside its range (factory presets hold values such as 170.9 Hz).
class IParam
{
public:
    IParam();
    IParam(const IParam&) = delete;
    IParam& operator=(const IParam&) = delete;

    void InitBool(const char* name, bool defaultValue, const char* label = "", int flags = kFlagsNone,
                  const char* group = "", const char* offText = "off", const char* onText = "on");
    void InitEnum(const char* name, int defaultValue, std::initializer_list<const char*> texts, int flags = kFlagsNone,
                  const char* group = "");
    // An enumeration whose texts follow with SetDisplayText.
    void InitEnum(const char* name, int defaultValue, int count, const char* label = "", int flags = kFlagsNone,
                  const char* group = "");
    void InitInt(const char* name, int defaultValue, int minValue, int maxValue, const char* label = "",
                 int flags = kFlagsNone, const char* group = "");
    void InitDouble(const char* name, double defaultValue, double minValue, double maxValue, double step,
                    const char* label = "", int flags = kFlagsNone, const char* group = "",
                    const IParamShape& shape = ShapeLinear());

    // Value, in the parameter's own units.
    double Value() const { return mValue.load(std::memory_order_relaxed); }
    bool Bool() const { return Value() >= 0.5; }
    int Int() const { return static_cast<int>(Value()); }
    // The value before the last Set that changed it (the undo history reads it).
    double PreviousValue() const { return mPrevious.load(std::memory_order_relaxed); }

    // Stores the value kept inside the range and, for stepped parameters, rounded to a whole step.
    void Set(double value);
    void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
    void SetToDefault() { Set(mDefault); }
    // Keeps the value (constrained anew) and makes it the previous value too, so that the next edit starts from it.
    void ForgetPreviousValue();
    void SetDefault(double value);

    double GetNormalized() const { return ToNormalized(Value()); }
    double ToNormalized(double value) const;
    double FromNormalized(double normalized) const;
    double Constrain(double value) const;

    // Display texts: named values (enumeration items, or special values of a number such as "Off").
    void SetDisplayText(double value, const char* text);
    int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
    // The text for exactly this value, or nullptr.
    const char* GetDisplayText(double value) const;
    const char* GetDisplayTextAtIdx(int index, double* value = nullptr) const;
    // Finds the value whose display text is `text`.
    bool MapDisplayText(const char* text, double& value) const;

    // The text the host and the editor show, without the unit. Numbers use a decimal point whatever the locale.
    void GetDisplay(std::string& display, bool withDisplayText = true) const;
    void GetDisplay(double value, bool normalized, std::string& display, bool withDisplayText = true) const;
    std::string DisplayString() const;
    // Reads typed text: a display text, or a number (a decimal point or comma, an optional unit after it).
    bool StringToValue(const char* text, double& value) const;

    const char* GetName() const { return mName.c_str(); }
    const char* GetLabel() const { return mLabel.c_str(); }
    const char* GetGroup() const { return mGroup.c_str(); }
    EParamType Type() const { return mType; }
    int GetFlags() const { return mFlags; }
    bool GetCanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
    bool GetStepped() const { return mType != EParamType::Double || (mFlags & kFlagStepped); }
    double GetMin() const { return mMin; }
    double GetMax() const { return mMax; }
    double GetRange() const { return mMax - mMin; }
    double GetStep() const { return mStep; }
    int GetDecimals() const { return mDecimals; }
    double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
    // Whether a named-parameter table that defers to each parameter includes this one; on from construction.
    bool GetIncluded() const { return mIncluded; }

private:
    void InitCommon(EParamType type, const char* name, double defaultValue, double minValue, double maxValue,
                    double step, const char* label, int flags, const char* group, const IParamShape& shape);

    struct DisplayText
    {
        double value;
        std::string text;
    };

    std::atomic<double> mValue{0.0};
    std::atomic<double> mPrevious{0.0};
    EParamType mType = EParamType::Double;
    std::string mName;
    std::string mLabel;
    std::string mGroup;
    int mFlags = kFlagsNone;
    double mMin = 0.0;
    double mMax = 1.0;
    double mStep = 1.0;
    double mDefault = 0.0;
    int mDecimals = 0;
    bool mIncluded = true;
    std::unique_ptr<IParamShape> mShape;
    std::vector<DisplayText> mDisplayTexts;
};
