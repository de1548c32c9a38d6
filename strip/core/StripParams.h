// The channel strip's 313 host parameters: their indices, the layout of the equaliser and dynamics families, and the
// table that describes each parameter once.
#pragma once

#include "framework/plugin/IEditorDelegate.h"
#include "framework/plugin/IParam.h"

#include <string>
#include <vector>

namespace strip
{
inline constexpr int kNumParams = 313;

enum EParams : int
{
    kGuiScale = 0,
    kToggleTooltips = 1,
    kOversampling = 2,
    kByPass = 3,
    kQvrnLiteMode = 4,
    kPhase0Invert = 5,
    kPhase1Invert = 6,
    kInVolumeL = 7,
    kInVolumeR = 8,
    kLinkInVolume = 9,
    kOutVolumeL = 10,
    kOutVolumeR = 11,
    kLinkOutVolume = 12,
    kLinkInOutVolume = 13,
    kClipOnOff = 14,
    kClipCeiling = 15,
    kMeterDisplayMode = 16,
    kMeterMode = 17,
    kVuReference = 18,
    kEbuSlReference = 19,
    kEbuMlReference = 20,
    kRmsReference = 21,
    kPeakReference = 22,
    kMonitorMode0 = 23,
    kMonitorMode1 = 24,
    kRoutingPos0 = 25, // 25..37
    kEqDisplayMode = 38,
    kModuleDisplayMode = 39,
    kSat_offon = 254,
    kSat_ProcMode = 255,
    kSat_Solo = 256,
    kSat_mode = 257,
    kSat_stages = 258,
    kSat_driveeven = 259,
    kSat_driveodd = 260,
    kSat_fluctuation = 261,
    kSat_mix = 262,
    kAnalog_offon = 263,
    kTheme = 264,
    kEQ_Tolerances = 265,
    kHideKnobOverlayText = 266,
    kForceMonoMode = 267,
    kOnlineUpdateCheck = 268,
    kQvrnLiteGain = 269,
    kClipPosition = 270,
    kQvrnLiteStartPosition = 271,
    kQvrnLiteEndPosition = 272,
    kSmartSilence = 273,
    kSspCustomThreshold = 274,
    kDisplayConfiguration = 275,
    kScopeZoomTime = 276,
    kScopeOffsetTime = 277,
    kScopeZoomMag = 278,
    kScopeConfigPage = 279,
    kScopePause = 280,
    kScopeSignalMode = 281,
    kScopeShowIn = 282,
    kScopeShowSc = 283,
    kScopeShowOut = 284,
    kScopeLoopLength = 285,
    kSpectrumZoomFreq = 286,
    kSpectrumOffsetFreq = 287,
    kSpectrumZoomMag = 288,
    kSpectrumOffsetMag = 289,
    kSpectrumZoomEq = 290,
    kSpectrumConfigPage = 291,
    kSpectrumShowIn = 292,
    kSpectrumShowSc = 293,
    kSpectrumShowOut = 294,
    kSpectrumPause = 295,
    kSpectrumSignalMode = 296,
    kSpectrumTilt = 297,
    kSpectrumSpeed = 298,
    kSpectrumShowRtMax = 299,
    kSpectrumShowBars = 300,
    kSpectrumShowEq = 301,
    kAnalogueNoiseLevelMode = 302,
    kPeakConfigPage = 303,
    kPeakShowIn = 304,
    kPeakShowOut = 305,
    kPeakSignalMode = 306,
    kPeakMeterScale = 307,
    kPeakSpeed = 308,
    kPeakPause = 309,
    kScopeDawSyncMode = 310,
    kScopeDawSyncTime = 311,
    kScopeTimeScale = 312,
};

inline constexpr int kRoutingSlots = 13;

// The two equalisers: EQ2's parameter is always EQ1's plus kEqStride.
inline constexpr int kEqBase[2] = {40, 76};
inline constexpr int kEqStride = 36;
enum EqOffset : int
{
    kEqOnOff = 0,
    kEqPlacement = 1,
    kEqSolo = 2,
    kEqHpOn = 3,
    kEqHpFreq = 4,
    kEqHpSlope = 5,
    kEqLpOn = 6,
    kEqLpFreq = 7,
    kEqLpSlope = 8,
};
// A band's offsets from its equaliser's first parameter; the middle bands have no type (-1).
struct EqBandLayout
{
    int on, type, freq, gain, q, solo;
};
inline constexpr int kEqBands = 5; // HF, HMF, MF, LMF, LF
inline constexpr EqBandLayout kEqBandLayout[kEqBands] = {
    {9, 10, 11, 12, 13, 14},  {15, -1, 16, 17, 18, 19}, {20, -1, 21, 22, 23, 24},
    {25, -1, 26, 27, 28, 29}, {30, 31, 32, 33, 34, 35},
};
constexpr int EqParam(int eq, int offset)
{
    return kEqBase[eq] + offset;
}

// The dynamics families. Offsets are those of the first instance; the second has no link switch, so its members
// after the header lie one place less far from its first parameter.
enum DynFamily : int
{
    kComp = 0,
    kGate = 1,
    kDees = 2,
    kLimit = 3,
    kDynFamilies = 4,
};
enum DynOffset : int
{
    kDynOnOff = 0,
    kDynPlacement = 1,
    kDynSolo = 2,
    kDynLink = 3, // first instance only
    kDynScMode = 4,
    kDynScMonitor = 5,
    kDynScLcOn = 6,
    kDynScLcSlope = 7,
    kDynScLcFreq = 8,
    kDynScHcOn = 9,
    kDynScHcSlope = 10,
    kDynScHcFreq = 11,
    kDynScLcHcLink = 12,
    kDynSettings = 13, // the first setting of compressors, gates and de-essers; limiters' settings start at 4
};
inline constexpr int kDynBase[kDynFamilies][2] = {{112, 133}, {153, 172}, {190, 215}, {239, 247}};
inline constexpr int kDynCount[kDynFamilies][2] = {{21, 20}, {19, 18}, {25, 24}, {8, 7}};
inline constexpr bool kDynHasSideChain[kDynFamilies] = {true, true, true, false};
constexpr int DynParam(int family, int instance, int offset)
{
    return kDynBase[family][instance] + offset - (instance == 1 && offset > kDynLink ? 1 : 0);
}
constexpr int DynFirstSetting(int family)
{
    return kDynHasSideChain[family] ? kDynSettings : kDynLink + 1;
}

// Compressor settings offsets, then gate, de-esser and limiter.
enum CompOffset : int
{
    kCompType = 13,
    kCompThreshold,
    kCompAttack,
    kCompRelease,
    kCompRatio,
    kCompAutoRelease,
    kCompMakeUpGain,
    kCompMix,
};
enum GateOffset : int
{
    kGateThreshold = 13,
    kGateAttack,
    kGateHold,
    kGateRelease,
    kGateRangeMode,
    kGateRange,
};
enum DeesOffset : int
{
    kDeesType = 13,
    kDeesWideBand,
    kDeesFrequency,
    kDeesQ,
    kDeesGain,
    kDeesThreshold,
    kDeesRatio,
    kDeesAttack,
    kDeesRelease,
    kDeesRange,
    kDeesOutput,
    kDeesListen,
};
enum LimitOffset : int
{
    kLimitGain = 4,
    kLimitRelease,
    kLimitAutoRelease,
    kLimitCeiling,
};

enum class ParamShapeKind
{
    Linear,
    Pow2,
    Pow4,
    Fader,
};

// One parameter, described once: the host entry, the stored name, the named-table row and the cached member all
// follow from it.
struct ParamDef
{
    struct Text
    {
        double value;
        std::string text;
    };

    int index = -1;
    std::string id;   // the identifier of the named-parameter table; empty for parameters without a row
    std::string name; // the display name: presets and the saved state store values under it
    EParamType type = EParamType::Enum;
    double defaultValue = 0.0;
    double minValue = 0.0;
    double maxValue = 1.0;
    double step = 1.0;
    std::string label;
    int flags = kFlagsNone;
    std::string group;
    ParamShapeKind shape = ParamShapeKind::Linear;
    std::vector<Text> texts; // in the order they are set
};

// The 313 descriptions in index order, built once. Any thread.
const std::vector<ParamDef>& ParamDefs();

// Sets the plug-in's 313 blank host parameters up from the table.
void InitParameters(IEditorDelegate& plugin);
void InitParam(IParam& param, const ParamDef& def);
} // namespace strip
