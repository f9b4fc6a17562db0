/*
 * Checks TOptStringStream, a stream over a string whose storage, seen through DataString, is
 * expected to be the size rounded up to a multiple of 30000 bytes. The content is only the first
 * Size bytes of that storage. The tests cover growth and shrinking, construction from text, the
 * clamping of Seek, writes inside the content and reads at the end.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/Optimize.h"

namespace brv::engine {
namespace {

// Length of the whole storage string, not of the content.
std::int64_t Capacity(const TOptStringStream& stream)
{
    return static_cast<std::int64_t>(stream.DataString().size());
}

// Only the first Size bytes are content; the rest of the storage is not.
std::string Content(const TOptStringStream& stream)
{
    return stream.DataString().substr(0, static_cast<std::size_t>(stream.Size()));
}

// 30001 is one byte past the first step, so it rounds up to 60000. 0 stays 0, so an empty stream
// holds no storage at all.
TEST(TOptStringStream, RoundCapacityStepsBy30000)
{
    EXPECT_EQ(TOptStringStream::RoundCapacity(0), 0);
    EXPECT_EQ(TOptStringStream::RoundCapacity(1), 30000);
    EXPECT_EQ(TOptStringStream::RoundCapacity(30000), 30000);
    EXPECT_EQ(TOptStringStream::RoundCapacity(30001), 60000);
    EXPECT_EQ(TOptStringStream::RoundCapacity(90000), 90000);
}

TEST(TOptStringStream, CapacityFollowsTheSize)
{
    TOptStringStream stream;
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(Capacity(stream), 0);
    EXPECT_EQ(stream.Position(), 0);

    stream.WriteChars("x");
    EXPECT_EQ(stream.Size(), 1);
    EXPECT_EQ(Capacity(stream), 30000);
    EXPECT_EQ(stream.Position(), 1);

    stream.WriteChars(std::string(29999, 'y'));
    EXPECT_EQ(Capacity(stream), 30000);
    stream.WriteChars("z");
    EXPECT_EQ(stream.Size(), 30001);
    EXPECT_EQ(Capacity(stream), 60000);

    // Shrinking keeps the bytes below the new capacity.
    stream.SetSize(29999);
    EXPECT_EQ(Capacity(stream), 30000);
    // The position was 30001 and is pulled back to the new end.
    EXPECT_EQ(stream.Position(), 29999);
    EXPECT_EQ(stream.DataString().substr(0, 2), "xy");

    stream.SetSize(0);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(Capacity(stream), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TOptStringStream, CreatedWithTextHoldsIt)
{
    TOptStringStream stream("abc");
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_EQ(Capacity(stream), 30000);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.ReadChars(10), "abc");
}

TEST(TOptStringStream, SeekClampsToTheContent)
{
    TOptStringStream stream("0123456789");
    // Seek returns the new position, which is kept within 0 and Size.
    EXPECT_EQ(stream.Seek(-5, SeekFromBeginning), 0);
    EXPECT_EQ(stream.Seek(50, SeekFromBeginning), 10);
    EXPECT_EQ(stream.Seek(4, SeekFromBeginning), 4);
    EXPECT_EQ(stream.Seek(3, SeekFromCurrent), 7);
    EXPECT_EQ(stream.Seek(2, SeekFromEnd), 8); // counts back from the end
    EXPECT_EQ(stream.Seek(-2, SeekFromEnd), 10);
    EXPECT_EQ(stream.Seek(1, 7), 10); // an unknown origin keeps the position
    EXPECT_EQ(stream.Size(), 10);
}

TEST(TOptStringStream, WriteInsideCutsOffTheRest)
{
    TOptStringStream stream("0123456789");
    stream.Seek(2, SeekFromBeginning);
    stream.WriteChars("abc");
    // Writing 3 bytes at position 2 ends the content at 5, so "56789" is dropped, not overwritten.
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(Content(stream), "01abc");

    stream.Seek(1, SeekFromBeginning);
    stream.WriteChars(""); // even an empty write sets the size to the position
    EXPECT_EQ(stream.Size(), 1);

    stream.WriteChars(std::string(30000, 'x'));
    EXPECT_EQ(Capacity(stream), 60000);
    stream.Seek(5, SeekFromBeginning);
    stream.WriteChars("y"); // a write may shrink the storage too
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(Capacity(stream), 30000);
    EXPECT_EQ(Content(stream), "0xxxxy");
}

TEST(TOptStringStream, ReadStopsAtTheEnd)
{
    TOptStringStream stream("abcdef");
    stream.Seek(4, SeekFromBeginning);
    EXPECT_EQ(stream.ReadChars(10), "ef");
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.ReadChars(3), "");

    char buffer[4] = {};
    stream.Seek(1, SeekFromBeginning);
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "bcd");
}

} // namespace
} // namespace brv::engine
