/*
 * Checks how the texts of /proc/meminfo, /proc/stat and /proc/self/statm become memory and
 * processor figures. The parsers are fed fixed strings. The last test goes through the reading
 * functions instead, first with a temporary folder as the system root and then on the running
 * system.
 */
#include "platform/system_counters.h"

#include "platform/system_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(TrellumWmiCounters, MemoryFromMeminfo)
{
    const platform::MemoryInfo info = platform::parseMemInfo("MemTotal:       16318480 kB\n"
                                                             "MemFree:         1000000 kB\n"
                                                             "MemAvailable:    8159240 kB\n"
                                                             "SwapTotal:       2097148 kB\n"
                                                             "SwapFree:        2000000 kB\n");
    EXPECT_EQ(info.physicalTotal(), 16710123520u);
    // Used memory is the total less MemAvailable, not MemFree: (16318480 - 8159240) * 1024 =
    // 8355061760.
    EXPECT_EQ(info.physicalUsed(), 8355061760u);
    EXPECT_EQ(info.commitTotal(), (16318480ull + 2097148ull) * 1024ull);
    EXPECT_EQ(info.commitUsed(), ((16318480ull + 2097148ull) - (8159240ull + 2000000ull)) * 1024ull);

    // Lacking fields give 0, never a wrapped difference.
    const platform::MemoryInfo partial = platform::parseMemInfo("MemTotal: 100 kB\nSwapFree: x kB\ngarbage\n");
    EXPECT_EQ(partial.physicalTotal(), 102400u);
    EXPECT_EQ(partial.physicalUsed(), 0u);
    // MemTotal is present but SwapTotal is not, and the sum is then 0, not the physical part
    // alone.
    EXPECT_EQ(partial.commitTotal(), 0u);
    EXPECT_EQ(partial.commitUsed(), 0u);
    EXPECT_EQ(platform::parseMemInfo("").physicalTotal(), 0u);
    EXPECT_EQ(platform::parseMemInfo("MemTotal: 10 kB\nMemAvailable: 20 kB\n").physicalUsed(), 0u);
}

TEST(TrellumWmiCounters, ProcessorShareBetweenSamples)
{
    platform::CpuSample first;
    platform::CpuSample second;
    ASSERT_TRUE(platform::parseCpuSample("cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 1 2 3 4\n", first));
    ASSERT_TRUE(platform::parseCpuSample("intr 5\ncpu  150 0 150 900 0 0 0 0 0 0\n", second));
    // All fields grow from 1000 to 1200 and idle from 800 to 900, so 100 of 200 ticks were busy.
    EXPECT_DOUBLE_EQ(platform::cpuUsagePercent(first, second), 50.0);
    EXPECT_EQ(platform::cpuUsagePercent(second, second), 0.0);
    // Equal samples would divide by zero and swapped ones have counters running backwards; both
    // give 0.
    EXPECT_EQ(platform::cpuUsagePercent(second, first), 0.0);

    // iowait counts as idle; irq, softirq and steal as busy.
    platform::CpuSample a;
    platform::CpuSample b;
    ASSERT_TRUE(platform::parseCpuSample("cpu  0 0 0 0 0 0 0 0", a));
    ASSERT_TRUE(platform::parseCpuSample("cpu  10 10 10 40 20 5 3 2", b));
    // The fields add up to 100, of which idle 40 and iowait 20 are not busy, leaving 40.
    EXPECT_DOUBLE_EQ(platform::cpuUsagePercent(a, b), 40.0);

    platform::CpuSample none;
    EXPECT_FALSE(platform::parseCpuSample("", none));
    // A line for a single processor does not stand in for the total line.
    EXPECT_FALSE(platform::parseCpuSample("cpu0 1 2 3 4\n", none));
    EXPECT_FALSE(platform::parseCpuSample("cpu  1 2\n", none));
}

TEST(TrellumWmiCounters, ProcessMemoryFromStatm)
{
    // The counts are in pages: the second field is the resident size, the sixth the data size.
    const platform::ProcessMemory memory = platform::parseStatm("1000 200 50 10 0 300 0\n", 4096);
    EXPECT_EQ(memory.resident, 200u * 4096u);
    EXPECT_EQ(memory.data, 300u * 4096u);
    EXPECT_EQ(platform::parseStatm("1 2\n", 4096).resident, 0u);
}

TEST(TrellumWmiCounters, MissingFilesGiveZero)
{
    const testsupport::TempFolder root("system_counters_test");
    platform::setSystemRoot(root.path());
    platform::CpuSample sample;
    EXPECT_FALSE(platform::readCpuSample(sample));
    EXPECT_EQ(platform::readMemInfo().physicalTotal(), 0u);
    EXPECT_EQ(platform::readProcessMemory().resident, 0u);

    fs::create_directories(root / "proc");
    testsupport::writeBytes(root / "proc/meminfo", "MemTotal: 4 kB\nMemAvailable: 1 kB\n");
    // (4 - 1) kB * 1024 = 3072, which shows that the file under the temporary root is read.
    EXPECT_EQ(platform::readMemInfo().physicalUsed(), 3072u);
    // The root outlasts a single call, so it is reset before the checks below read the running
    // system's counters.
    platform::setSystemRoot("");

    EXPECT_GE(platform::processorCount(), 1u);
    EXPECT_TRUE(platform::readCpuSample(sample));
    EXPECT_GT(platform::readMemInfo().physicalTotal(), 0u);
}
