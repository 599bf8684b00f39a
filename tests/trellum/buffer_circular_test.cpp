// The ring buffer: its capacity, the oldest element dropped when full, and
// resizing that drops the history.

#include "trellum/buffer_circular.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Copies the ring out through at(), where index 0 is the oldest element, so the tests can compare
// whole contents in order.
std::vector<int> ringContents(const Trellum::BufferCircular<int>& ring)
{
    std::vector<int> values;
    for (unsigned i = 0; i < ring.size(); ++i)
        values.push_back(ring.at(i));
    return values;
}

TEST(BufferCircular, AFullRingDropsItsOldestElement)
{
    Trellum::BufferCircular<int> ring(100);
    EXPECT_EQ(ring.capacity(), 100u);
    EXPECT_EQ(ring.size(), 0u);
    for (int value = 1; value <= 101; ++value)
        ring.push(value);
    EXPECT_EQ(ring.size(), 100u);
    // 101 pushes into 100 places drop the value 1, so the oldest left is 2.
    EXPECT_EQ(ring.at(0), 2);
    EXPECT_EQ(ring.at(99), 101);
    EXPECT_EQ(ring.last(), 101);
    // Many laps later the order still runs oldest to newest.
    for (int value = 102; value <= 1000; ++value)
        ring.push(value);
    EXPECT_EQ(ring.size(), 100u);
    // The last 100 of 1000 values begin at 1000 - 100 + 1 = 901.
    EXPECT_EQ(ring.at(0), 901);
    EXPECT_EQ(ring.at(99), 1000);
}

TEST(BufferCircular, SizesAndOrderBeforeItFills)
{
    struct Row {
        unsigned capacity;
        int pushes;
        std::vector<int> contents;
    };
    // A capacity of 0 accepts pushes and keeps nothing. Seven pushes into three places go round
    // more than twice and leave 5, 6 and 7.
    const Row rows[] = {
        {0, 5, {}},
        {1, 3, {3}},
        {3, 2, {1, 2}},
        {3, 3, {1, 2, 3}},
        {3, 4, {2, 3, 4}},
        {3, 7, {5, 6, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.capacity << " " << row.pushes);
        Trellum::BufferCircular<int> ring(row.capacity);
        for (int value = 1; value <= row.pushes; ++value)
            ring.push(value);
        EXPECT_EQ(ringContents(ring), row.contents);
    }
}

TEST(BufferCircular, ResizeDropsEverythingAndAWrappingCapacityIsRefused)
{
    // 15 pushes into 10 places make the ring wrap before it is resized.
    Trellum::BufferCircular<int> ring(10);
    for (int value = 1; value <= 15; ++value)
        ring.push(value);
    // Resizing to the same capacity still empties the ring.
    ring.resize(10);
    EXPECT_EQ(ring.size(), 0u);
    ring.push(7);
    EXPECT_EQ(ringContents(ring), std::vector<int>{7});
    // One more than this value wraps to 0. The ring ends up with capacity 0, and later pushes are
    // dropped.
    ring.resize(std::numeric_limits<unsigned>::max());
    EXPECT_EQ(ring.capacity(), 0u);
    ring.push(1);
    EXPECT_EQ(ring.size(), 0u);
}

TEST(BufferCircular, EachRingTakesAnInstanceId)
{
    const Trellum::BufferCircular<int> first;
    const Trellum::BufferCircular<float> second(4);
    // Rings of different element types draw from the same counter, also when default-constructed.
    EXPECT_GT(second.id(), first.id());
}

} // namespace
