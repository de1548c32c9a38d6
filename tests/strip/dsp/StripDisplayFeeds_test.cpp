// Display feeds: sweep sizes, the records the oscilloscope, spectrum and peak-level queues receive, and a full queue.
#include "StripRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(DisplayFeeds, SweepSizes)
{
    struct Case
    {
        int syncMode;
        int syncTime;
        double loopMs;
        double tempo;
        double rate;
        int points;
        int decimation;
    };
    const Case cases[] = {
        {1, 4, 0.0, 120.0, 44100.0, 22050, 1},   // a quarter note at 120 BPM
        {0, 0, 9999.0, 0.0, 48000.0, 43632, 11}, // 479952 samples
        {1, 7, 0.0, 120.0, 48000.0, 38400, 5},   // two bars of 4/4
        {1, 7, 0.0, 0.0, 48000.0, 38400, 5},     // no tempo from the host: 120 BPM
        {0, 0, 1000.0, 0.0, 44100.0, 44100, 1},
    };
    for (const Case& c : cases)
    {
        StripSettings s;
        s.oscilloscopeDawSyncMode = c.syncMode;
        s.oscilloscopeDawSyncTime = c.syncTime;
        s.oscilloscopeLoopLength = c.loopMs;
        TransportInfo t;
        t.tempo = c.tempo;
        t.numerator = t.denominator = 0; // no metre from the host: 4/4
        int points = 0;
        int decimation = 0;
        DisplayFeeds::SweepOf(DisplayFeeds::SweepMs(s, t), c.rate, points, decimation);
        EXPECT_EQ(points, c.points) << c.loopMs << " " << c.syncTime;
        EXPECT_EQ(decimation, c.decimation) << c.loopMs << " " << c.syncTime;
    }
}

// 1 s sweeps at 48 kHz: two samples a point, 750 points a record. Nobody drains the queue, so after the first
// eight the records grow to 1378 points, and 8 x 750 + 24 x 1378 points (1.63 s) fill the 32 free slots.
TEST(DisplayFeeds, OscilloscopeRecordsHoldSignedPeaksAndAFullQueueDrops)
{
    StripRig rig;
    rig.settings.displayConfiguration = DisplayFeeds::kOscilloscope;
    rig.settings.oscilloscopeSignalMode = 1; // left
    rig.Reset();
    const Stereo in = Noise(2 * 48000, 0.25, 9);
    rig.Run(in);
    auto& queue = rig.dsp->Feeds().ScopeQueue();
    EXPECT_EQ(queue.Available(), DisplayFeeds::kScopeCapacity - 1);
    auto record = std::make_unique<ScopeFrame>();
    ASSERT_TRUE(queue.Pop(*record));
    EXPECT_EQ(record->ctrlTag, ScopeFrame::kTag);
    EXPECT_EQ(record->pointCount, 750);
    EXPECT_EQ(record->sweepSamples, 24000);
    EXPECT_EQ(record->decimation, 2.0f);
    EXPECT_EQ(record->writePosition, -1);
    for (int j = 0; j < 750; ++j)
    {
        const double a = in.left[2 * static_cast<std::size_t>(j)];
        const double b = in.left[2 * static_cast<std::size_t>(j) + 1];
        const float peak = static_cast<float>(std::fabs(b) > std::fabs(a) ? b : a);
        ASSERT_EQ(record->points[0][j], peak) << j;
        ASSERT_EQ(record->points[2][j], peak) << j; // the strip is transparent here
        ASSERT_EQ(record->points[3][j], 0.0f);
    }
}

TEST(DisplayFeeds, TransportStartRepositionsTheSweep)
{
    StripRig rig;
    rig.settings.displayConfiguration = DisplayFeeds::kOscilloscope;
    rig.Reset();
    rig.transport.running = true;
    rig.transport.samplePosition = 10000.0;
    rig.Run(Stereo(512));
    auto record = std::make_unique<ScopeFrame>();
    ASSERT_TRUE(rig.dsp->Feeds().ScopeQueue().Pop(*record));
    EXPECT_EQ(record->writePosition, 10000 / 2);
}

TEST(DisplayFeeds, SpectrumRecordEvery4096Samples)
{
    StripRig rig;
    rig.settings.displayConfiguration = DisplayFeeds::kSpectrum;
    rig.settings.spectrumSignalMode = 4; // side
    rig.Reset();
    const Stereo in = Noise(4097, 0.25, 4);
    Stereo head = in;
    head.left.resize(4096);
    head.right.resize(4096);
    rig.Run(head, {4096});
    EXPECT_EQ(rig.dsp->Feeds().SpectrumQueue().Available(), 0);
    rig.Run(Stereo(1));
    EXPECT_EQ(rig.dsp->Feeds().SpectrumQueue().Available(), 1);
    auto record = std::make_unique<SpectrumFrame>();
    ASSERT_TRUE(rig.dsp->Feeds().SpectrumQueue().Pop(*record));
    EXPECT_EQ(record->sampleRate, 48000.0f);
    for (int i = 0; i < SpectrumFrame::kSize; ++i)
    {
        const auto side =
            static_cast<float>((in.left[static_cast<std::size_t>(i)] - in.right[static_cast<std::size_t>(i)]) * 0.5);
        ASSERT_EQ(record->samples[0][i], side);
        ASSERT_EQ(record->samples[2][i], side);
    }
}

// 10 ms points at 48 kHz: 480 samples; a record goes out when the next point is ready.
TEST(DisplayFeeds, PeakLevelPointsCarryTheWindowMaxima)
{
    StripRig rig;
    rig.settings.displayConfiguration = DisplayFeeds::kPeakLevel;
    rig.settings.inVolumeL = rig.settings.inVolumeR = -6.0;
    rig.Reset();
    Stereo in(480 * 3);
    in.left[100] = 0.8;
    in.right[600] = -0.4;
    const Stereo out = rig.Run(in);
    auto& queue = rig.dsp->Feeds().PeakQueue();
    // Windows end at frames 479, 959 and 1439; the third point waits for the fourth.
    EXPECT_EQ(queue.Available(), 2);
    const double gain = std::pow(10.0, -6.0 / 20.0);
    PeakLevelPoint p;
    ASSERT_TRUE(queue.Pop(p));
    EXPECT_EQ(p.ctrlTag, PeakLevelPoint::kTag);
    EXPECT_EQ(p.inputPeak, static_cast<float>(0.8 * gain));
    EXPECT_EQ(p.outputPeak, static_cast<float>(std::fabs(out.left[100])));
    EXPECT_EQ(p.ceiling, static_cast<float>(std::exp(-0.1 * 0.1151292546497)));
    EXPECT_EQ(p.sampleRate, 48000.0f);
    ASSERT_TRUE(queue.Pop(p));
    EXPECT_EQ(p.inputPeak, static_cast<float>(0.4 * gain));
}

} // namespace
