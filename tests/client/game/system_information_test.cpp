/*
 * Checks the operating-system record, the memory samplers, the processor usage and the OpenGL
 * version number. The first two read files below a system root, which the fixture points at a
 * temporary folder, so the expected values follow from text written by the test itself. Processor
 * usage is a difference between two samples: initializeProcessorUsage takes the baseline, and
 * later readings are measured against it. For exact numbers the samples come from an injected
 * function; one further test uses the real samplers and checks only ranges.
 */
#include "client/environment.h"
#include "platform/system_files.h"
#include "tests/support/temp_folder.h"

#include <SFML/Window/ContextSettings.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace CVAClient;

namespace {

// A system root with the files the operating-system snapshot and the memory
// samplers read.
class SystemInformation : public ::testing::Test {
protected:
    SystemInformation()
    {
        ::mkdir((root_ / "etc").c_str(), 0700);
        ::mkdir((root_ / "proc").c_str(), 0700);
        // The root is process-wide. It is set once the folders exist, and the destructor resets it
        // so that later tests don't read this folder.
        platform::setSystemRoot(root_.path());
    }
    ~SystemInformation() override { platform::setSystemRoot(""); }

    // The three folders under proc are for the process count: only names that are numbers count,
    // so 1 and 42 make two and self is left out.
    void writeFixture()
    {
        testsupport::writeBytes(root_ / "etc/os-release",
                                "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                "VERSION_ID=\"12\"\n");
        testsupport::writeBytes(root_ / "proc/meminfo",
                                "MemTotal:       16318480 kB\nMemFree:         1000000 kB\n"
                                "MemAvailable:    8159240 kB\nSwapTotal:       2097148 kB\n"
                                "SwapFree:        2097148 kB\n");
        testsupport::writeBytes(root_ / "proc/stat", "cpu  10 0 10 80 0 0 0 0 0 0\nbtime 1700000000\n");
        ::mkdir((root_ / "proc/1").c_str(), 0700);
        ::mkdir((root_ / "proc/42").c_str(), 0700);
        ::mkdir((root_ / "proc/self").c_str(), 0700);
    }

    testsupport::TempFolder root_{"system_information"};
};

TEST_F(SystemInformation, SnapshotFromTheFixture)
{
    writeFixture();
    OperatingSystemInfo info = queryOperatingSystemInfo();
    EXPECT_EQ(info.Caption, "Debian GNU/Linux 12 (bookworm)");
    // Both names come from PRETTY_NAME; the shorter NAME entry is not used.
    EXPECT_EQ(info.Name, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(info.Version, "12");
    EXPECT_EQ(info.TotalVisibleMemorySize, 16318480u);
    // Free memory is MemAvailable, not the much smaller MemFree.
    EXPECT_EQ(info.FreePhysicalMemory, 8159240u);
    // Virtual memory is physical plus swap: 16318480 + 2097148 = 18415628 in total, and 8159240 +
    // 2097148 = 10256388 free.
    EXPECT_EQ(info.TotalVirtualMemorySize, 18415628u);
    EXPECT_EQ(info.FreeVirtualMemory, 10256388u);
    EXPECT_EQ(info.SizeStoredInPagingFiles, 2097148u);
    EXPECT_EQ(info.FreeSpaceInPagingFiles, 2097148u);
    EXPECT_EQ(info.OSType, 36u);
    EXPECT_TRUE(info.Primary);
    EXPECT_EQ(info.Status, "OK");
    EXPECT_EQ(info.CreationClassName, "Win32_OperatingSystem");
    EXPECT_EQ(info.CSCreationClassName, "Win32_ComputerSystem");
    EXPECT_EQ(info.NumberOfProcesses, 2u);
    EXPECT_EQ(info.LastBootUpTime, "20231114221320.000000+000"); // TZ=UTC
    // Fourteen digits of date and time, a point, six digits of fraction, then a sign and three
    // digits of offset make 25 characters.
    EXPECT_EQ(info.LocalDateTime.size(), 25u);
    EXPECT_TRUE(info.MUILanguages.empty());
    EXPECT_TRUE(info.RegisteredUser.empty());
    EXPECT_TRUE(info.Organization.empty());
    EXPECT_TRUE(info.SerialNumber.empty());
    EXPECT_EQ(info.CurrentTimeZone, 0);
}

// With none of the files there, the record keeps its defaults, down to the status and the type,
// and the samplers give 0.
TEST_F(SystemInformation, EmptyRootGivesTheDefaultRecord)
{
    OperatingSystemInfo info = queryOperatingSystemInfo();
    EXPECT_TRUE(info.Caption.empty());
    EXPECT_TRUE(info.Status.empty());
    EXPECT_EQ(info.OSType, 0u);
    EXPECT_FALSE(info.Primary);
    EXPECT_EQ(info.TotalVisibleMemorySize, 0u);
    EXPECT_EQ(getTotalPhysicalMemory(), 0u);
    EXPECT_EQ(getUsedVirtualMemory(), 0u);
}

TEST_F(SystemInformation, PartialFilesKeepTheirDefaults)
{
    testsupport::writeBytes(root_ / "etc/os-release", "NAME=Debian\n");
    testsupport::writeBytes(root_ / "proc/meminfo", "MemTotal: 1000 kB\n");
    testsupport::writeBytes(root_ / "proc/stat", "cpu 1 2 3 4\n");
    OperatingSystemInfo info = queryOperatingSystemInfo();
    // NAME alone doesn't fill the caption, a stat file without btime leaves the boot time empty,
    // and a missing MemAvailable leaves free memory at 0. The type is still set, unlike with an
    // empty root.
    EXPECT_TRUE(info.Caption.empty());
    EXPECT_TRUE(info.LastBootUpTime.empty());
    EXPECT_EQ(info.TotalVisibleMemorySize, 1000u);
    EXPECT_EQ(info.FreePhysicalMemory, 0u);
    EXPECT_EQ(info.OSType, 36u);
}

TEST_F(SystemInformation, MemorySamplers)
{
    writeFixture();
    // The samplers give bytes where the file has kB: 16318480 * 1024 = 16710123520. That no longer
    // fits in 32 bits.
    EXPECT_EQ(getTotalPhysicalMemory(), 16710123520u);
    EXPECT_EQ(getUsedPhysicalMemory(), 8355061760u);
    EXPECT_EQ(getTotalVirtualMemory(), 18857603072u);
    // Used virtual memory equals used physical memory because all the swap in the fixture is free.
    EXPECT_EQ(getUsedVirtualMemory(), 8355061760u);
}

ProcessTimesSample injected;
// The source is passed as a plain function pointer, so the sample has to be a global the test can
// change between readings.
ProcessTimesSample injectedSample() { return injected; }

TEST(ProcessorUsage, ProcessShareOverWallTimeAndProcessors)
{
    setProcessTimesSourceForTesting(&injectedSample);
    injected = {1000000, 2000000, 3000000, 4};
    initializeProcessorUsage();
    injected = {2000000, 2500000, 3500000, 4};
    // Wall time advances by 1000000 and the two processor times by 500000 each. Spread over 4
    // processors that is 1000000 / (1000000 * 4), or 25 percent.
    EXPECT_DOUBLE_EQ(getProcessProcessorUsage(), 25.0);
    // The sample became the baseline: no wall time since gives 0.
    EXPECT_DOUBLE_EQ(getProcessProcessorUsage(), 0.0);
    // Now only wall time advances, so the share is a real 0 and not the case of no time passed.
    injected = {3000000, 2500000, 3500000, 4};
    EXPECT_DOUBLE_EQ(getProcessProcessorUsage(), 0.0);
    setProcessTimesSourceForTesting(nullptr);
}

TEST(ProcessorUsage, RealSamplersStayInRange)
{
    initializeProcessorUsage();
    double total = getTotalProcessorUsage();
    double own = getProcessProcessorUsage();
    EXPECT_GE(total, 0.0);
    EXPECT_LE(total, 100.0);
    // The process share gets no upper bound here, unlike the total.
    EXPECT_GE(own, 0.0);
    EXPECT_GT(getProcessPhysicalMemory(), 0u);
}

TEST(OpenGLVersion, MajorPointMinor)
{
    const std::tuple<unsigned, unsigned, float> rows[] = {
        {3, 10, 3.1f}, {2, 1, 2.1f}, {4, 6, 4.6f}, {1, 0, 1.0f}, {0, 0, 0.0f}};
    for (const auto& [major, minor, version] : rows) {
        sf::ContextSettings settings(0, 0, 0, major, minor);
        EXPECT_FLOAT_EQ(getOpenGLVersion(settings), version) << major << "." << minor;
    }
}

} // namespace
