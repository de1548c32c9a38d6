// Byte chunks: little-endian layout and reads that never run past the end.
#include "framework/plugin/IByteChunk.h"

#include <climits>
#include <gtest/gtest.h>

TEST(IByteChunk, WritesLittleEndianAndReadsBack)
{
    IByteChunk chunk;
    const int32_t number = 0x01020304;
    const double value = -2.5;
    chunk.Put(&number);
    chunk.PutStr("RIFF");
    chunk.Put(&value);
    // Number, length prefix of the string, its four characters without a terminator, then the
    // double.
    ASSERT_EQ(chunk.Size(), 4 + 4 + 4 + 8);
    EXPECT_EQ(chunk.GetData()[0], 0x04);
    EXPECT_EQ(chunk.GetData()[3], 0x01);

    int32_t readNumber = 0;
    std::string text;
    double readValue = 0.0;
    // Each read returns the position behind its field, which is where the next one starts; the
    // last ends at the chunk's size.
    int position = chunk.Get(&readNumber, 0);
    position = chunk.GetStr(text, position);
    position = chunk.Get(&readValue, position);
    EXPECT_EQ(readNumber, number);
    EXPECT_EQ(text, "RIFF");
    EXPECT_EQ(readValue, value);
    EXPECT_EQ(position, chunk.Size());

    const int32_t patched = 7;
    EXPECT_TRUE(chunk.PutAt(&patched, 0));
    // Four bytes starting two before the end would not fit, so the patch is refused.
    EXPECT_FALSE(chunk.PutAt(&patched, chunk.Size() - 2));
}

TEST(IByteChunk, NoReadTrustsASizeOrAPosition)
{
    IByteChunk chunk;
    const int32_t hugeLength = INT_MAX;
    chunk.Put(&hugeLength);
    // The chunk holds 7 bytes, and its length field plus a position would overflow an int.
    chunk.PutBytes("abc", 3);

    std::string text = "kept";
    EXPECT_EQ(chunk.GetStr(text, 0), -1) << "a length past the end";
    EXPECT_EQ(text, "kept");

    const int32_t negative = -5;
    IByteChunk other;
    other.Put(&negative);
    EXPECT_EQ(other.GetStr(text, 0), -1) << "a negative length";

    int32_t out = 0;
    // Position 4 leaves three bytes for a four-byte field. Near INT_MAX, adding the field size
    // would overflow.
    for (int position : {-1, -4, 4, 5, INT_MAX - 1, INT_MIN}) EXPECT_EQ(chunk.Get(&out, position), -1) << position;
    EXPECT_EQ(chunk.Get(&out, 3), 7) << "the last whole field";
}
