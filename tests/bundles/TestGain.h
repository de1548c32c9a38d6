// A plug-in for testing the wrapper, never installed: out = in * gain (negated in "Invert"), delayed by its latency
// parameter, plus the side chain's first channel. Its "Fault" switch makes processing and saving throw; it reads
// the library's preset files.
#pragma once

#include "framework/plugin/Plugin.h"
#include "library/IXMLPreset.h"

#include <atomic>
#include <vector>

class TestGain : public Plugin
{
public:
    enum EParams
    {
        kGain,
        kLatency,
        kMode,
        kFault,
        kNumParams
    };
    static constexpr int kMaxLatency = 4096;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;
    // The editor opens at this scale of its design size.
    static constexpr float kScale = 1.5f;

    static Config MakeConfig();
    explicit TestGain(const InstanceInfo& info);

    void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override;
    void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
    bool SerializeState(IByteChunk& chunk) const override;
    float GetEditorScale() const override { return kScale; }
    bool HasPresetFiles() const override { return true; }
    bool LoadPresetFile(const char* path) override;
    const IXMLPreset& PresetReader() const { return mPresets; }

private:
    IXMLPreset mPresets;
    // Set from the controller's thread and from automation, read by the block.
    std::atomic<double> mGain{1.0};
    std::atomic<int> mDelay{0};
    std::atomic<bool> mFault{false};
    std::vector<std::vector<sample>> mLines;
    int mWrite = 0;
};
