// The cached parameter values the channel strip's processing reads: one field per parameter, at its default.
#pragma once

#include <array>

// A module's switch, solo, placement and side-chain settings ("Comp0 Off/On", "Comp0 Solo Off/On", ...).
struct ModuleHeader
{
    int onOff = 0;
    int solo = 0;
    int placement = 0; // 0 stereo, 1 left, 2 right, 3 mid, 4 side
    int scMode = 0;    // 0 internal, 1 external
    int scMonitor = 0;
    int scLowCutOn = 0;
    int scLowCutSlope = 0;
    double scLowCutFreq = 300.0;
    int scHighCutOn = 0;
    int scHighCutSlope = 0;
    double scHighCutFreq = 3400.0;
};

// One band of an equaliser ("Filter0 HF Off/On", "Filter0 HF Type", "Filter0 HF F", ...).
struct EqBandSettings
{
    int onOff = 0;
    int type = 0; // HF and LF: 0 shelf, 1 bell; the middle bands are bells
    double freq = 1000.0;
    double gain = 0.0;
    double q = 0.7;
    int solo = 0;
};

struct EqSettings
{
    enum Band
    {
        kHf = 0,
        kHmf = 1,
        kMf = 2,
        kLmf = 3,
        kLf = 4,
        kBandCount = 5,
    };
    ModuleHeader header;
    int hpOnOff = 0;
    double hpFreq = 30.0;
    int hpSlope = 0;
    int lpOnOff = 0;
    double lpFreq = 20000.0;
    int lpSlope = 0;
    std::array<EqBandSettings, kBandCount> band{{
        {0, 0, 12000.0, 0.0, 0.7, 0},
        {0, 1, 6000.0, 0.0, 0.7, 0},
        {0, 1, 1500.0, 0.0, 0.7, 0},
        {0, 1, 250.0, 0.0, 0.7, 0},
        {0, 0, 150.0, 0.0, 0.7, 0},
    }};
};

struct CompSettings
{
    ModuleHeader header;
    int type = 0;
    double threshold = 0.0; // dB
    double attack = 10.0;   // ms
    double release = 0.1;   // s
    double ratio = 2.0;
    int autoRelease = 0;
    double makeUpGain = 0.0; // dB
    double mix = 100.0;      // %
};

struct GateSettings
{
    ModuleHeader header;
    double threshold = -60.0; // dB
    double attack = 5.0;      // ms
    double hold = 50.0;       // ms
    double release = 100.0;   // ms
    int rangeMode = 0;        // 0 gate, 1 expander
    double range = -72.0;     // dB
};

struct DeesSettings
{
    ModuleHeader header;
    int type = 1;
    int wideBand = 0;
    double frequency = 8000.0;
    double q = 0.7;
    double gain = 0.0;
    double threshold = 0.0; // dBFS
    double ratio = 2.0;
    double attack = 2.0;   // ms
    double release = 50.0; // ms
    double range = -6.0;   // dB
    double output = 0.0;   // dB
    int listenMode = 0;
};

struct LimitSettings
{
    ModuleHeader header;
    double gain = 0.0;     // dB
    double release = 50.0; // ms
    int autoRelease = 1;
    double ceiling = -0.1; // dBFS
};

struct SatSettings
{
    ModuleHeader header;
    int mode = 0;
    int stages = 1;
    double evenHarmonics = 0.0; // %
    double oddHarmonics = 0.0;  // %
    double fluctuation = 0.0;   // %
    double mix = 100.0;         // %
};

struct StripSettings
{
    int osIndex = 0; // "OS Off/2x/4x"
    int byPass = 0;
    int qvrnLiteMode = 0;
    int phase0Invert = 0;
    int phase1Invert = 0;
    double inVolumeL = 0.0; // dB, -144 is silence
    double inVolumeR = 0.0;
    double outVolumeL = 0.0;
    double outVolumeR = 0.0;
    int clipOnOff = 0;
    double clipCeiling = -0.1; // dB
    int meterDisplayMode = 0;  // 0 "In", 1 "Gr", 2 "Out", 3 "In/Out"
    int meterMode = 4;         // 0 PEAK, 1 RMS, 2 EBU ML, 3 EBU SL, 4 VU
    int monitorMode0 = 0;
    int monitorMode1 = 0;

    std::array<EqSettings, 2> filter{};
    std::array<CompSettings, 2> comp{};
    std::array<GateSettings, 2> gate{};
    std::array<DeesSettings, 2> dees{};
    std::array<LimitSettings, 2> limit{};
    SatSettings saturation;
    int analogOnOff = 0;
    int eqTolerances = 0;
    int analogueNoiseLevelMode = 0;

    int forceMono = 0;
    double qvrnLiteGain = 0.0; // dB
    int clipPosition = 0;      // 0 post out fader, 1 pre out fader
    int qvrnStartPosition = 0; // 0 post in fader, 1 pre in fader
    int qvrnEndPosition = 0;   // 0 post modules, 1 post out fader, 2 post clip
    int smartSilence = 0;      // 0 off, 1..3 fixed thresholds, 4 custom
    double sspCustomThreshold = -180.0;

    int displayConfiguration = 0; // 0 VU, 1 oscilloscope, 2 spectrum, 3 peak level
    int oscilloscopePause = 0;
    int oscilloscopeSignalMode = 0;
    double oscilloscopeLoopLength = 1000.0; // ms
    int oscilloscopeDawSyncMode = 0;
    int oscilloscopeDawSyncTime = 0;
    int spectrumPause = 0;
    int spectrumSignalMode = 0;
    int peakDisplayPause = 0;
    int peakDisplaySignalMode = 0;
    int peakDisplaySpeed = 0;

    StripSettings()
    {
        filter[0].header.onOff = 1;
        dees[1].frequency = 10000.0;
    }
};

// What the host tells about its transport for one block.
struct TransportInfo
{
    double tempo = 120.0; // BPM; 0 or less means unknown
    int numerator = 4;
    int denominator = 4;
    double samplePosition = 0.0;
    double loopStartQn = 0.0;
    double loopEndQn = 0.0;
    bool running = false;
    bool hostBypass = false;
};
