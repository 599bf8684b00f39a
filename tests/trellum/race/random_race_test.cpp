// Draws from the shared engines on many threads at once. The values alone
// cannot show a race (a torn engine state still gives values in range): this
// test is judged by a ThreadSanitizer build, which reports any unlocked
// access to an engine.

#include "trellum/random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Trellum::RandomRequest;

TEST(TrellumRandomRace, ThreadsShareTheEngines)
{
    std::vector<std::thread> threads;
    std::vector<int> outOfRange(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &outOfRange] {
            for (int i = 0; i < 5000; ++i) {
                const int value = Trellum::randomRange<int>(RandomRequest<int>(0, 9, 1 + i % 9));
                if (value < 0 || value > 9)
                    ++outOfRange[static_cast<std::size_t>(t)];
                Trellum::chance(0.5);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(outOfRange, std::vector<int>(8, 0));
}
