// Automating any parameter between and inside blocks allocates nothing on the audio thread.
#include "tests/support/AllocationCounter.h"
#include "tests/tilt/TiltTestSupport.h"

TEST_F(TiltPluginTest, AutomatingAnyParameterAllocatesNothing)
{
    auto plugin = Make();
    constexpr int kFrames = 256;
    std::vector<double> left(kFrames, 0.1), right(kFrames, -0.1), outLeft(kFrames), outRight(kFrames);
    double* in[] = {left.data(), right.data()};
    double* out[] = {outLeft.data(), outRight.data()};
    plugin->ProcessBlock(in, out, kFrames);

    host.latencies.reserve(1000); // the recording host's own storage
    const AllocationProbe probe;
    for (int paramIdx = 0; paramIdx < tilt::kNumParams; ++paramIdx)
        for (double normalized : {1.0, 0.0, 0.37, 0.5})
        {
            plugin->SetParameterFromHost(paramIdx, normalized, 0);
            plugin->ProcessBlock(in, out, kFrames);
        }
    EXPECT_EQ(probe.Count(), 0);
}
