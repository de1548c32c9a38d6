// The toolchain gives what the plug-ins rely on: IEEE doubles and little-endian chunks.
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

TEST(Toolchain, DoublesAreIeeeAndBytesLittleEndian)
{
    EXPECT_TRUE(std::numeric_limits<double>::is_iec559);
    EXPECT_EQ(std::endian::native, std::endian::little);
}
