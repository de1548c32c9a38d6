// The meter's host parameters, its editor commands, its named-parameter table and its factory presets, as tables.
#pragma once

#include "framework/plugin/ParamRow.h"
#include "library/NamedParamEntry.h"

#include <array>
#include <span>

namespace meter
{

enum EParam : int
{
    kGuiScale = 0,
    kToggleTooltips,
    kGuiLayout,
    kMeterMode,
    kButtonOnOff,
    kReadoutOnOff,
    kTheme,
    kRedNeedleMode,
    kPreGainLeft,
    kPreGainRight,
    kProcessingMode,
    kProcessingMode1,
    kReset,
    kRefLevelPeak,
    kRefLevelEbu,
    kRefLevelRms,
    kRefLevelVu,
    kRefLevelPpm,
    kDelay,
    kFps,
    kGainLink,
    kGainMatch,
    kOnlineUpdateCheck,
    kShowConfigPage,
    kOlLedMode,
    kOlLedLevel,
    kNeedleHoldTime,
    kNumParams
};

// Commands the editor sends through the parameter-change handler, above the host parameters.
enum EAction : int
{
    kActionNone = 27,
    kActionAbout = 28,
    kActionCheckUpdate = 29,
    kActionClickArea = 30,
    kActionLoadPreset = 31,
    kActionSavePreset = 32,
    kActionSaveDefaultPreset = 33,
    kActionRescanPresets = 34,
    kActionTrackLabel = 35,
    kActionScaleFromEditor = 36,
    kActionResetScale = 37,
    kActionMinScale = 38,
    kActionFixedScale = 39,
};

enum class MeterMode : int
{
    Peak = 0,
    Rms,
    RmsPlus3,
    EbuMomentary,
    EbuShortTerm,
    Vu,
    Ppm,
    Count
};

enum class Layout : int
{
    Single = 0,
    Dual = 1
};

enum class RedNeedleMode : int
{
    Off = 0,
    Max,
    Current
};

enum class OlLedMode : int
{
    MeterZero = 0,
    DigitalPeak
};

inline constexpr int kNumThemes = 5;
inline constexpr int kNumMeterModes = static_cast<int>(MeterMode::Count);

// Every host parameter, in index order; each default is the member's construction value.
std::span<const ParamRow> MeterParamRows();

// The parameters a preset recall from the menu restores: the meter mode and the five reference levels.
extern const NamedParamEntry kMeterNamedParams[];

// "Fixed GUI Scale": the plug-in menu's submenu of scales, not a host parameter. Value k is 50 + 25·k per cent.
const ParamRow& FixedGuiScaleRow();
inline constexpr int kFixedGuiScaleCount = 15;
inline constexpr int kFixedGuiScaleDefault = 2;

// The reference-level parameter of a meter mode.
int RefLevelParamOf(MeterMode mode);

// One factory preset: its name, meter mode and RMS reference level; the other nine values it stores are defaults.
struct FactoryPreset
{
    const char* name;
    MeterMode mode;
    double refLevelRms;
};

// "Init" first (no values of its own), then the ten standards.
std::span<const FactoryPreset> FactoryPresets();
inline constexpr int kNumFactoryPresets = 11;

} // namespace meter
