// The drive, memory-status and sound-card readers, over the fixture machine
// in fixtures/machine (a mount table with an escaped blank, a duplicate and a
// vanished mount; a partition of a removable disk; a mapped device with a
// label) and over texts that break their rules.

#include "platform/drives.h"
#include "platform/memory_status.h"
#include "platform/sound_cards.h"
#include "platform/system_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/statvfs.h>

namespace {

// PLATFORM_FIXTURES must be a string literal or the like supplied from outside. The value has no
// trailing slash, because the tests append mount points that begin with one.
const std::string fixtureMachine = std::string(PLATFORM_FIXTURES) + "/machine";

// Points the readers at a root for one test.
class SystemReadersRoot : public testing::Test {
protected:
    void useRoot(const std::string& root) { platform::setSystemRoot(root); }
    // GoogleTest runs TearDown after a failed ASSERT too, so a root set by one test does not carry
    // over into the next.
    void TearDown() override { platform::setSystemRoot(""); }
};

using Strings = std::vector<std::string>;

} // namespace

TEST(SystemReadersMounts, EntriesWithTheirEscapesDecoded)
{
    // In the parsed text \040 is a blank, \011 a tab and \134 a backslash, all octal. The third
    // line has leading blanks, a tab as separator and only three fields, and still counts; the
    // last one lacks its newline.
    const auto entries = platform::parseMounts("/dev/sda1 / ext4 rw 0 0\n"
                                               "/dev/sdb1 /media/a\\040b\\011c\\134d vfat rw 0 0\n"
                                               "  /dev/sdc1\t/x\\04 \\999 ext4\n"
                                               "short line\n"
                                               "\n"
                                               "/dev/sdd1 /z\\000 ext4 rw 0 0");
    // Six lines give four entries: "short line" has only two fields and the blank line none. The
    // ASSERT guards the indexing below.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].source, "/dev/sda1");
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fileSystem, "ext4");
    EXPECT_EQ(entries[1].mountPoint, "/media/a b\tc\\d");
    // An incomplete or non-octal escape stays as written.
    EXPECT_EQ(entries[2].mountPoint, "/x\\04");
    EXPECT_EQ(entries[2].fileSystem, "\\999");
    // The explicit length 3 keeps the NUL that \000 decodes to; built from the plain literal, the
    // string would end at "/z".
    EXPECT_EQ(entries[3].mountPoint, std::string("/z\0", 3));
}

TEST(SystemReadersMounts, RootsAreBlockDeviceMountsOnceInOrder)
{
    // Three roots remain of eight lines. The proc and tmpfs sources are not under /dev/, "/devx/"
    // shows that the slash belongs to the prefix, the second "/" is a duplicate, and a mount point
    // holding a NUL is left out.
    const auto roots = platform::driveRootsOf(platform::parseMounts("proc /proc proc rw 0 0\n"
                                                                    "/dev/sda2 / ext4 rw 0 0\n"
                                                                    "tmpfs /run tmpfs rw 0 0\n"
                                                                    "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
                                                                    "/dev/sda2 / ext4 rw 0 0\n"
                                                                    "/devx/sda3 /y ext4 rw 0 0\n"
                                                                    "/dev/sdd1 /z\\000 ext4 rw 0 0\n"
                                                                    "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"));
    EXPECT_EQ(roots, (Strings{"/", "/media/usb stick", "/media/cdrom"}));

    // The roots with their ends may fill 260 characters; one more and the
    // list is empty.
    const auto rootsOfCount = [](int count) {
        // Builds a mount table of count distinct drives. The padded index keeps each root at four
        // characters, so with its end it takes five.
        std::string table;
        for (int index = 0; index < count; ++index) // "/m00" .. : 5 characters each
            table += "/dev/loop" + std::to_string(index) + " /m" + (index < 10 ? "0" : "") + std::to_string(index) +
                     " ext4 rw 0 0\n";
        return platform::driveRootsOf(platform::parseMounts(table)).size();
    };
    // 52 roots take 52 * 5 = 260 characters and just fit; 53 would take 265. The result is then
    // empty, not cut down to the roots that fit.
    EXPECT_EQ(rootsOfCount(52), 52u);
    EXPECT_EQ(rootsOfCount(53), 0u);
    std::string tenThousand;
    for (int index = 0; index < 10000; ++index)
        tenThousand += "/dev/loop" + std::to_string(index) + " /mnt/" + std::to_string(index) + " ext4 rw 0 0\n";
    EXPECT_TRUE(platform::driveRootsOf(platform::parseMounts(tenThousand)).empty());
    // The slash and 259 letters make 260 characters, 261 with the end, so even a single root can
    // be too long. With 258 letters the sum is exactly 260.
    std::string exactly = "/dev/a /" + std::string(259, 'x') + " ext4\n";
    EXPECT_TRUE(platform::driveRootsOf(platform::parseMounts(exactly)).empty());
    exactly = "/dev/a /" + std::string(258, 'x') + " ext4\n";
    EXPECT_EQ(platform::driveRootsOf(platform::parseMounts(exactly)).size(), 1u);
}

TEST(SystemReadersMounts, LabelNamesLoseTheirHexEscapes)
{
    EXPECT_EQ(platform::decodeDeviceLinkName("USB\\x20STICK"), "USB STICK");
    // Hex digits count in either case: \x2f is a slash and \x5C a backslash.
    EXPECT_EQ(platform::decodeDeviceLinkName("a\\x2fb\\x5C"), "a/b\\");
    // An escape needs two hex digits; with one, or with other letters as in the next check, the
    // text is kept unchanged.
    EXPECT_EQ(platform::decodeDeviceLinkName("\\x2"), "\\x2");
    EXPECT_EQ(platform::decodeDeviceLinkName("\\xZZ\\y"), "\\xZZ\\y");
    EXPECT_EQ(platform::decodeDeviceLinkName(""), "");
}

TEST_F(SystemReadersRoot, DrivesOfTheFixtureMachine)
{
    useRoot(fixtureMachine);
    // "/media/gone" is listed although its folder does not exist: the list comes from the mount
    // table, without a look at the mount points.
    EXPECT_EQ(platform::logicalDriveRoots(),
              (Strings{"/", "/home", "/media/usb stick", "/media/cdrom", "/srv", "/media/gone"}));

    struct Row {
        std::string root;
        // In these rows 3 goes with fixed disks, 2 with the USB stick, 5 with the CD-ROM and 1
        // with a path that is no drive's root. "/media/gone" still has a type, since that needs
        // only the mount table.
        std::uint32_t type;
        bool answers; // the mount point is there to ask
        std::string label;
        std::string fileSystem;
        // For rows that do not answer, this field, the label and the file system are placeholders
        // that are not compared.
        std::uint32_t bytesPerSector;
    } rows[] = {
        {"/", 3, true, "System", "ext4", 4096},
        {"/media/usb stick", 2, true, "USB STICK", "vfat", 512},
        {"/media/cdrom", 5, true, "", "iso9660", 512},
        {"/srv", 3, true, "Data", "xfs", 512},
        {"/media/gone", 3, false, "", "", 0},
        {"/run", 1, false, "", "", 0},
        {"/nowhere", 1, false, "", "", 0},
        {"", 1, false, "", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.root);
        EXPECT_EQ(platform::driveType(row.root), row.type);
        platform::VolumeInformation volume;
        platform::DiskFreeSpace space;
        platform::DiskSize size;
        // A marker value: it would change if a failing query wrote to its record before giving up.
        size.totalBytes = 7;
        // ASSERT, not EXPECT, so that a query that fails unexpectedly ends the test before its
        // unfilled record is compared.
        ASSERT_EQ(platform::volumeInformation(row.root, volume), row.answers);
        ASSERT_EQ(platform::diskFreeSpace(row.root, space), row.answers);
        ASSERT_EQ(platform::diskSize(row.root, size), row.answers);
        if (!row.answers) {
            EXPECT_EQ(size.totalBytes, 7u); // a failed query leaves its record alone
            continue;
        }
        EXPECT_EQ(volume.name, row.label);
        EXPECT_EQ(volume.fileSystem, row.fileSystem);
        EXPECT_EQ(space.bytesPerSector, row.bytesPerSector);

        // The sizes as the system's own file-system query sees the folder.
        const std::string folder = fixtureMachine + row.root;
        struct statvfs status {};
        ASSERT_EQ(::statvfs(folder.c_str(), &status), 0);
        // The serial is the file-system id cut to its low 32 bits.
        EXPECT_EQ(volume.serial, static_cast<std::uint32_t>(status.f_fsid));
        EXPECT_EQ(volume.maxNameLength, status.f_namemax);
        const std::filesystem::space_info info = std::filesystem::space(folder);
        EXPECT_EQ(size.totalBytes, info.capacity);
        // Free space may include blocks reserved for privileged processes, which info.available
        // leaves out, so it is held between two bounds and not to one exact value.
        EXPECT_GE(size.freeBytes, info.available);
        EXPECT_LE(size.freeBytes, info.capacity);
        // A cluster is one fragment of the file system counted in sectors: 4096 / 512 gives 8. A
        // fragment smaller than the sector would divide to 0, hence the lower limit of 1.
        EXPECT_EQ(space.sectorsPerCluster, std::max<std::uint64_t>(1, status.f_frsize / row.bytesPerSector));
    }
}

TEST_F(SystemReadersRoot, NoMountTableNoDrives)
{
    const testsupport::TempFolder bare("system_readers_bare");
    useRoot(bare.path());
    // The folder is still empty here, so the mount table cannot be read; that means no drives, and
    // "/" gets the type of an unknown path.
    EXPECT_TRUE(platform::logicalDriveRoots().empty());
    EXPECT_EQ(platform::driveType("/"), 1u);
    platform::VolumeInformation volume;
    EXPECT_FALSE(platform::volumeInformation("/", volume));

    // A device without a sysfs entry is fixed, with the usual sector size
    // and no label.
    std::filesystem::create_directories(bare / "proc/self");
    // The first source climbs out of /dev with its ".." parts; it still counts as a drive and
    // reads as fixed.
    testsupport::writeBytes(bare / "proc/self/mounts", "/dev/../../etc / ext4 rw 0 0\n/dev/vdz9 /x ext4 rw 0 0\n");
    // The free-space and volume queries below need the mount point to exist; the drive type does
    // not.
    std::filesystem::create_directories(bare / "x");
    EXPECT_EQ(platform::driveType("/"), 3u);
    EXPECT_EQ(platform::driveType("/x"), 3u);
    platform::DiskFreeSpace space;
    ASSERT_TRUE(platform::diskFreeSpace("/x", space));
    EXPECT_EQ(space.bytesPerSector, 512u);
    ASSERT_TRUE(platform::volumeInformation("/x", volume));
    EXPECT_EQ(volume.name, "");
}

TEST(SystemReadersMemory, StatusFromMeminfoAndTheProcessSize)
{
    const platform::MemoryInfo info = platform::parseMemInfo("MemTotal:       16318480 kB\n"
                                                             "MemAvailable:    8159240 kB\n"
                                                             "SwapTotal:       2097148 kB\n"
                                                             "SwapFree:        2000000 kB\n");
    platform::MemoryStatus status;
    // The load is the used share in percent: (16318480 - 8159240) * 100 / 16318480 = 50. Sizes in
    // kB are multiplied by 1024.
    ASSERT_TRUE(platform::memoryStatusFrom(info, 262144ull * 1024, 1ull << 47, status));
    EXPECT_EQ(status.memoryLoad, 50u);
    EXPECT_EQ(status.totalPhysical, 16710123520u);
    EXPECT_EQ(status.availablePhysical, 8355061760u);
    // The page-file figures are physical memory plus swap, for the total and the available amount
    // alike.
    EXPECT_EQ(status.totalPageFile, (16318480ull + 2097148ull) * 1024);
    EXPECT_EQ(status.availablePageFile, (8159240ull + 2000000ull) * 1024);
    EXPECT_EQ(status.totalVirtual, 1ull << 47);
    // What is left of the address space is its size, the third argument, less the process size,
    // the second.
    EXPECT_EQ(status.availableVirtual, (1ull << 47) - 262144ull * 1024);
    EXPECT_EQ(status.availableExtendedVirtual, 0u);

    struct Row {
        const char* meminfo;
        bool answers;
        // The percentage is rounded down: with 1 of 3 kB available, 2 * 100 / 3 gives 66. A
        // missing MemAvailable counts as 0 and so gives 100.
        std::uint32_t load;
        std::uint64_t availablePhysical;
        // Without a SwapTotal line this is 0, not the physical memory alone; with one, 3 kB and 1
        // kB of swap make 4096 bytes.
        std::uint64_t totalPageFile;
    } rows[] = {
        {"MemAvailable: 5 kB\n", false, 0, 0, 0},
        {"MemTotal: 0 kB\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        // More available than there is: no load, no wrap.
        {"MemTotal: 10 kB\nMemAvailable: 20 kB\n", true, 0, 20480, 0},
        {"MemTotal: 10 kB\n", true, 100, 0, 0},
        {"MemTotal: 3 kB\nMemAvailable: 1 kB\nSwapTotal: 1 kB\n", true, 66, 1024, 4096},
        // Near 2^64 kB the sizes stop at the largest value.
        {"MemTotal: 18446744073709551615 kB\nMemAvailable: 18446744073709551614 kB\nSwapTotal: 99999999999999999999 "
         "kB\nSwapFree: 5 kB\n",
         true, 0, UINT64_MAX, UINT64_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meminfo);
        platform::MemoryStatus out;
        // Again a marker: a text without a usable MemTotal, missing or 0, must fail and leave the
        // record as it was.
        out.memoryLoad = 77;
        ASSERT_EQ(platform::memoryStatusFrom(platform::parseMemInfo(row.meminfo), 0, 0, out), row.answers);
        if (!row.answers) {
            EXPECT_EQ(out.memoryLoad, 77u);
            continue;
        }
        EXPECT_EQ(out.memoryLoad, row.load);
        EXPECT_EQ(out.availablePhysical, row.availablePhysical);
        EXPECT_EQ(out.totalPageFile, row.totalPageFile);
    }
    // A process larger than the address space leaves nothing free.
    ASSERT_TRUE(platform::memoryStatusFrom(info, 10, 5, status));
    EXPECT_EQ(status.availableVirtual, 0u);
}

TEST(SystemReadersMemory, ProcessSizeFromTheStatusText)
{
    // The VmPeak line before it must not be taken for VmSize.
    EXPECT_EQ(platform::parseVmSize("Name:\tx\nVmPeak:\t 9 kB\nVmSize:\t  262144 kB\n"), 262144ull * 1024);
    // Without the kB unit the number is taken as it stands, not multiplied by 1024.
    EXPECT_EQ(platform::parseVmSize("VmSize: 12\n"), 12u);
    EXPECT_EQ(platform::parseVmSize("VmSize:\t kB\n"), 0u);
    // The label counts only at the start of a line.
    EXPECT_EQ(platform::parseVmSize("Name: VmSize: 5 kB\n"), 0u);
    EXPECT_EQ(platform::parseVmSize(""), 0u);
    // A number too large for 64 bits stops at the largest value instead of wrapping.
    EXPECT_EQ(platform::parseVmSize("VmSize: 99999999999999999999999 kB"), UINT64_MAX);
}

TEST_F(SystemReadersRoot, MemoryStatusOfTheFixtureMachine)
{
    useRoot(fixtureMachine);
    platform::MemoryStatus status;
    ASSERT_TRUE(platform::queryMemoryStatus(status));
    EXPECT_EQ(status.memoryLoad, 50u);
    EXPECT_EQ(status.totalPhysical, 16710123520u);
    EXPECT_EQ(status.totalVirtual, platform::userAddressSpace());
    // The fixture's process size is 262144 kB. The condition keeps the expected value from
    // wrapping where the address space is no larger than that.
    EXPECT_EQ(status.availableVirtual,
              platform::userAddressSpace() > 262144ull * 1024 ? platform::userAddressSpace() - 262144ull * 1024 : 0);

    const testsupport::TempFolder bare("system_readers_memory");
    useRoot(bare.path());
    EXPECT_FALSE(platform::queryMemoryStatus(status));
    std::filesystem::create_directories(bare / "proc");
    // The file can be read now but has no MemTotal, so the query must fail just as it did without
    // the file.
    testsupport::writeBytes(bare / "proc/meminfo", "MemFree: 100 kB\nMemAvailable: 50 kB\n");
    EXPECT_FALSE(platform::queryMemoryStatus(status));
}

TEST_F(SystemReadersRoot, SoundCardsByTheirNames)
{
    useRoot(fixtureMachine);
    EXPECT_EQ(platform::readSoundCards(),
              (Strings{"HDA Intel PCH", "HDA NVidia", "ThinkPad Console Audio Control"}));

    EXPECT_EQ(platform::parseSoundCards("--- no soundcards ---\n"), Strings{});
    // The name is what follows the first " - ", trimmed of blanks and the carriage return. Card 0
    // has an empty name and is dropped; card 2 keeps its second " - ".
    EXPECT_EQ(platform::parseSoundCards(" 0 [X ]: drv - \n 1 [Y ]: drv -  Name  \r\n 2 [Z]: a - b - c"),
              (Strings{"Name", "b - c"}));
    // Each line breaks one part of the form: no card number, no opening bracket, no colon after
    // the closing one.
    EXPECT_EQ(platform::parseSoundCards("x [A]: d - n\n 3 A]: d - n\n 4 [A] d - n\n"), Strings{});

    const testsupport::TempFolder bare("system_readers_sound");
    useRoot(bare.path());
    EXPECT_TRUE(platform::readSoundCards().empty());
}
