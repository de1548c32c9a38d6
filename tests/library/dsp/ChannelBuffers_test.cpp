// Channel buffers: allocation shape, clearing and copying within the counts given.
#include "library/dsp/ChannelBuffers.h"

#include <gtest/gtest.h>

namespace
{

// Checks allocation, partial clearing and offset copying of channel buffers by comparing every
// sample. The fill gives each cell its own number, value + 100 c + i, so a write to the wrong
// channel or frame shows up.
void Fill(const ChannelBuffers& b, int frames, int channels, double value)
{
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i) b[c][i] = value + c * 100 + i;
}

TEST(ChannelBuffers, AllocatesZeroedChannelsAndClearsOnlyWhatIsAsked)
{
    ChannelBuffers b = AllocChannelBuffers(8, 3);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(b[c][i], 0.0);
    Fill(b, 8, 3, 1.0);
    // A count of zero, in frames or in channels, must clear nothing.
    ClearChannelBuffers(b, 0, 3);
    ClearChannelBuffers(b, 8, 0);
    EXPECT_EQ(b[0][0], 1.0);
    ClearChannelBuffers(b, 5, 2);
    // Only frames 0 to 4 of channels 0 and 1 become zero; b[1][5], for example, keeps 1 + 100 + 5
    // = 106.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(b[c][i], (c < 2 && i < 5) ? 0.0 : 1.0 + c * 100 + i) << c << " " << i;
    // Host buffers may lack a channel.
    double left[4] = {1, 2, 3, 4};
    double* host[2] = {left, nullptr};
    ClearChannelBuffers(host, 4, 2);
    for (double v : left) EXPECT_EQ(v, 0.0);
    FreeChannelBuffers(b, 3);
    EXPECT_TRUE(b.channels.empty());
}

TEST(ChannelBuffers, CopyChannelWritesAtTheOffsetAndIgnoresNull)
{
    const double source[3] = {7, 8, 9};
    double destination[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    CopyChannel(source, destination, 3, 3);
    const double expected[8] = {1, 1, 1, 7, 8, 9, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[i], expected[i]) << i;
    // A null on either side must leave the destination as the first copy left it.
    CopyChannel(nullptr, destination, 3, 0);
    CopyChannel(source, nullptr, 3, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[i], expected[i]) << i;
}

} // namespace
