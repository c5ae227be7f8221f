/*
 * Exercises a growable byte queue that takes bytes at either end and gives them up from the front.
 * The tests follow its contents through Text while checking the rules on capacity, on refused
 * arguments and on where the bytes lie in the block. Position matters because removing bytes from
 * the front leaves room that later calls can reuse, and because the block can be handed over only
 * when the contents begin at its start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "transport/ByteBuffer.h"

namespace {

// An empty buffer is answered without asking for its address, so the string constructor is not
// given a pointer that may not exist.
std::string Text(const CByteBuffer& b)
{
    return b.GetSize() ? std::string(reinterpret_cast<const char*>(b.GetAt(0)), b.GetSize()) : std::string();
}

}  // namespace

TEST(ByteBuffer, AppendPrependReadKeepOrder)
{
    CByteBuffer b;
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(b.GetCapacity(), 0u);
    ASSERT_TRUE(b.Append("world", 5));
    ASSERT_TRUE(b.Prepend("hello ", 6));
    EXPECT_EQ(Text(b), "hello world");
    char out[6] = {};
    // Read takes the bytes out of the buffer as well as copying them, so "world" is what remains.
    EXPECT_EQ(b.Read(out, 6), 6u);
    EXPECT_EQ(std::string(out, 6), "hello ");
    EXPECT_EQ(Text(b), "world");
    EXPECT_EQ(b.Discard(2), 2u);
    EXPECT_EQ(Text(b), "rld");
    EXPECT_EQ(*b.GetAt(1), 'l');
    EXPECT_EQ(b.GetAt(3), b.GetAt(0) + 3);   // one past the end is a valid position
    // Three bytes are left, so position 3 is the end and position 4 is the first one refused.
    EXPECT_EQ(b.GetAt(4), nullptr);
}

// Capacity is the needed size rounded up to 1024: 1 byte takes 1024, 1501 take 2048 and 5000 take
// 5120. Discard, Clear and a smaller Refit keep the block.
TEST(ByteBuffer, CapacityGrowsInWholeKilobytesAndNeverShrinks)
{
    CByteBuffer b;
    ASSERT_TRUE(b.Append(std::string(1, 'x').data(), 1));
    EXPECT_EQ(b.GetCapacity(), 1024u);
    const std::string big(1500, 'y');
    ASSERT_TRUE(b.Append(big.data(), big.size()));
    EXPECT_EQ(b.GetCapacity(), 2048u);
    EXPECT_EQ(b.Discard(1501), 1501u);
    EXPECT_EQ(b.GetCapacity(), 2048u);
    ASSERT_TRUE(b.Clear());
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(b.GetCapacity(), 2048u);
    ASSERT_TRUE(b.Reserve(5000));
    EXPECT_EQ(b.GetCapacity(), 5120u);
    ASSERT_TRUE(b.Refit(100));
    EXPECT_EQ(b.GetCapacity(), 5120u);

    CByteBuffer fresh;
    // Clearing a buffer that has no block yet allocates the first kilobyte, so Clear can fail and
    // its result is checked.
    ASSERT_TRUE(fresh.Clear());
    EXPECT_EQ(fresh.GetCapacity(), 1024u);
}

TEST(ByteBuffer, ReadAndDiscardAreBoundedBySizeAndCapacity)
{
    CByteBuffer b;
    ASSERT_TRUE(b.Append("abc", 3));
    char out[2048];
    // More than the capacity: nothing happens.
    EXPECT_EQ(b.Read(out, 1025), 0u);
    EXPECT_EQ(b.Discard(1025), 0u);
    EXPECT_EQ(Text(b), "abc");
    // Within the capacity but over the size: what is there.
    EXPECT_EQ(b.Read(out, 10), 3u);
    EXPECT_EQ(std::string(out, 3), "abc");
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(ByteBuffer, ExtendTruncateSwapAndMove)
{
    CByteBuffer a;
    // Extend returns the address of the added bytes, already zeroed, so a caller can fill them in
    // place.
    uint8_t* p = a.Extend(4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "\0\0\0\0", 4), 0);
    std::memcpy(p, "wxyz", 4);
    a.Truncate(2);
    EXPECT_EQ(Text(a), "wx");
    // Truncate only shortens; a length above the current size of 2 changes nothing.
    a.Truncate(9);
    EXPECT_EQ(Text(a), "wx");

    CByteBuffer b;
    ASSERT_TRUE(b.Append("q", 1));
    a.Swap(b);
    EXPECT_EQ(Text(a), "q");
    EXPECT_EQ(Text(b), "wx");
    CByteBuffer c(std::move(b));
    EXPECT_EQ(Text(c), "wx");
    EXPECT_EQ(b.GetSize(), 0u);
    a = std::move(c);
    EXPECT_EQ(Text(a), "wx");
}

TEST(ByteBuffer, RefusesNullBytesAndImpossibleSizes)
{
    CByteBuffer b;
    EXPECT_TRUE(b.Append(nullptr, 0));
    EXPECT_FALSE(b.Append(nullptr, 3));
    EXPECT_FALSE(b.Prepend(nullptr, 3));
    ASSERT_TRUE(b.Append("ab", 2));
    // Adding this count to the 2 bytes held would wrap around to 1, so the size must be checked
    // before it is used. A copy would also run far past the literal.
    EXPECT_FALSE(b.Append("x", size_t(-1)));
    // Here 2 plus the count wraps to exactly 0, which would look like a request that fits.
    EXPECT_EQ(b.Extend(size_t(-1) - 1), nullptr);
    EXPECT_EQ(Text(b), "ab");
}

TEST(ByteBuffer, FrontRoomTakesPrefixesWithoutMovingTheRest)
{
    CByteBuffer b;
    // 8 bytes of front room plus 100 for content round up to one kilobyte. The room does not count
    // towards the size.
    ASSERT_TRUE(b.ClearWithFront(8, 100));
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(b.GetCapacity(), 1024u);
    ASSERT_TRUE(b.Append("body", 4));
    const uint8_t* body = b.GetAt(0);
    // The two prefixes use 5 of the 8 bytes in front, so the body's address stays valid; a later
    // Prepend goes before an earlier one.
    ASSERT_TRUE(b.Prepend("ab", 2));
    ASSERT_TRUE(b.Prepend("xyz", 3));
    EXPECT_EQ(Text(b), "xyzabbody");
    EXPECT_EQ(b.GetAt(5), body);
    // Dropping the prefixes again leaves the body where it was.
    EXPECT_EQ(b.Discard(5), 5u);
    EXPECT_EQ(b.GetAt(0), body);
    EXPECT_EQ(Text(b), "body");
    // More than the room in front: the body moves up behind the new bytes.
    const std::string big(20, 'p');
    // After the discard there are 8 bytes in front again, too few for 20.
    ASSERT_TRUE(b.Prepend(big.data(), big.size()));
    EXPECT_EQ(Text(b), big + "body");
    // The block is handed over only while the bytes start it.
    EXPECT_EQ(b.Discard(1), 1u);
    EXPECT_EQ(b.ReleaseBlock(), nullptr);
}

TEST(ByteBuffer, AppendAfterADiscardFillsTheBlockBeforeGrowing)
{
    CByteBuffer b;
    const std::string first(1000, 'a');
    ASSERT_TRUE(b.Append(first.data(), first.size()));
    EXPECT_EQ(b.Discard(990), 990u);
    const std::string more(1000, 'b');
    // The 10 bytes left sit at offset 990, with only 24 free behind them. They have to move to the
    // front for the 1010 bytes to fit in 1024 without a larger block.
    ASSERT_TRUE(b.Append(more.data(), more.size()));
    EXPECT_EQ(b.GetCapacity(), 1024u);
    EXPECT_EQ(Text(b), std::string(10, 'a') + more);
    EXPECT_EQ(b.Discard(1010), 1010u);
    EXPECT_EQ(b.GetSize(), 0u);

    CByteBuffer c;
    ASSERT_TRUE(c.Append("data", 4));
    // Ownership passes to the caller, who must free it with delete[]. The buffer is left with
    // neither size nor capacity, and a second release gives null.
    uint8_t* block = c.ReleaseBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "data", 4), 0);
    delete[] block;
    EXPECT_EQ(c.GetSize(), 0u);
    EXPECT_EQ(c.GetCapacity(), 0u);
    EXPECT_EQ(c.ReleaseBlock(), nullptr);
}
