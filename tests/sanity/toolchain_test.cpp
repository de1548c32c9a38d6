// The toolchain gives what the plug-ins rely on: IEEE doubles and little-endian chunks.
#include <bit>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

TEST(Toolchain, DoublesAreIeeeAndBytesLittleEndian)
{
    EXPECT_TRUE(std::numeric_limits<double>::is_iec559);
    EXPECT_EQ(std::endian::native, std::endian::little);
}
