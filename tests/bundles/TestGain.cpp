// The test plug-in's parameters and its signal path.
#include "TestGain.h"

#include "TestGainEditor.h"

#include <cmath>
#include <stdexcept>

// Implements a plug-in whose output follows from simple arithmetic. OnParamChange turns the
// parameters into a signed gain, a delay and a fault flag, held in atomics, and ProcessBlock reads
// them while running each channel through its own ring buffer. The delay applied and the latency
// reported come from the same parameter, so they agree. With the fault flag set, both processing
// and saving throw before doing any work.
Config TestGain::MakeConfig()
{
    Config config;
    config.nParams = kNumParams;
    config.channelIO = "1.1-1 2.1-2";
    config.pluginName = config.productName = "TestGain";
    config.mfrName = "Test Bench";
    config.uniqueID = "TGan";
    config.mfrID = "Test";
    config.width = kWidth;
    config.height = kHeight;
    config.minWidth = kWidth / 2;
    config.maxWidth = kWidth * 2;
    config.minHeight = kHeight / 2;
    config.maxHeight = kHeight * 2;
    return config;
}

TestGain::TestGain(const InstanceInfo& info) : Plugin(info, MakeConfig())
{
    GetParam(kGain)->InitDouble("Gain", 0.0, -60.0, 12.0, 0.1, "dB", kFlagsNone, "Level");
    GetParam(kLatency)->InitInt("Latency", 0, 0, kMaxLatency, "samples", kFlagsNone, "Timing");
    GetParam(kMode)->InitEnum("Mode", 0, {"Normal", "Invert"}, kFlagsNone, "Level");
    GetParam(kFault)->InitBool("Fault", false, "", kFlagCannotAutomate);
    // The extra slot lets a ring hold the sample just written as well as the one 4096 frames
    // older.
    mLines.assign(2, std::vector<sample>(kMaxLatency + 1, 0.0));
    SetEditorFactory(MakeTestGainEditorFactory());
}

void TestGain::OnParamChange(int paramIdx, EParamSource, int)
{
    switch (paramIdx)
    {
    case kGain:
    case kMode:
        // Gain and mode share one factor, so a change of either recomputes it from both: -6 dB
        // with "Invert" gives about -0.501.
        mGain = std::pow(10.0, GetParam(kGain)->Value() / 20.0) * (GetParam(kMode)->Int() == 1 ? -1.0 : 1.0);
        break;
    case kLatency:
        mDelay = GetParam(kLatency)->Int();
        SetLatency(mDelay);
        break;
    case kFault:
        mFault = GetParam(kFault)->Bool();
        break;
    default:
        break;
    }
}

void TestGain::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
    if (mFault) throw std::runtime_error("fault");
    const int nIn = NInChansConnected();
    const int size = kMaxLatency + 1;
    const int delay = mDelay.load(std::memory_order_relaxed);
    const double gain = mGain.load(std::memory_order_relaxed);
    // The side chain is looked up behind the maximum number of main inputs, not the connected
    // number, so a mono layout finds it at the same index.
    const sample* side = NSideChainChansConnected() > 0 ? inputs[MaxNChannels(ERoute::kInput)] : nullptr;
    for (int c = 0; c < NOutChansConnected(); ++c)
    {
        const sample* in = nIn > 0 ? inputs[std::min(c, nIn - 1)] : nullptr;
        sample* line = mLines[c].data();
        // Each channel starts from the same position; the shared one moves on only after the last
        // channel.
        int write = mWrite;
        for (int i = 0; i < nFrames; ++i)
        {
            // Writing before reading makes a delay of 0 return the current sample, and lets input
            // and output share a buffer.
            line[write] = in ? in[i] : 0.0;
            int read = write - delay;
            // With write at 10 and a delay of 100, read is -90 and wraps to 4007 in the ring of
            // 4097.
            if (read < 0) read += size;
            outputs[c][i] = line[read] * gain + (side ? side[i] : 0.0);
            if (++write == size) write = 0;
        }
    }
    mWrite = (mWrite + nFrames) % size;
}

bool TestGain::SerializeState(IByteChunk& chunk) const
{
    if (mFault) throw std::runtime_error("fault");
    return Plugin::SerializeState(chunk);
}

bool TestGain::LoadPresetFile(const char* path)
{
    std::string name;
    return mPresets._LoadPresetXML(*this, path, name, false, false);
}
