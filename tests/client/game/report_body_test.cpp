// The body of the in-game report over fixed descriptions of a client and a
// machine, against a golden text (fixtures/report_body_bug.txt) whose
// configuration block is the export's own text, checked elsewhere.

#include "client/config/configurator.h"
#include "client/config/settings_schema.h"
#include "client/report.h"
#include "platform/drives.h"
#include "platform/memory_status.h"
#include "trellum/file.h"
#include "trellum/json.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

const std::string reportFixtures = std::string(GAME_TEST_FIXTURES);

// The configuration block as the body must carry it.
std::string configurationBlock()
{
    // Built from the settings as they stand at the call, so it has to be called while the settings
    // are the same as when the body was made. The JSON lines end in CR LF, the tags around them in
    // a plain line feed.
    return "[spoiler=Client configuration][code]" +
           Trellum::jsonPrettify(Trellum::jsonStringify(Configurator::toJSON(true, false)), "\t", "\r\n") +
           "[/code][/spoiler]\n";
}

// The client and machine of the golden text, and the questions asked.
struct FakeReportMachine {
    ClientVersion version;
    std::vector<std::string> roots = {"/"};
    // Calls per root, summed over the volume, free space and size queries. A root that was never
    // asked about has no entry at all, which is what the drive test looks for.
    std::map<std::string, int> volumeQuestions;
    // Lets a test tell that the speed was measured once, or not at all when the CPU section is
    // off.
    std::uint32_t speedQuestions = 0;
    OperatingSystemInfo os;

    FakeReportMachine()
    {
        version.text = "0.5 Beta";
        version.build = 1714;
        version.protocol = 35;
        version.update = 13;
        os.Caption = "Debian GNU/Linux 12 (bookworm)";
        os.CurrentTimeZone = 60;
        os.OSType = 36;
    }

    // Several of the callbacks hold this, so the machine must outlive the returned sources and
    // stay where it is. They read roots, os and version when called, so a change made after this
    // call still reaches the body.
    ReportSources sources()
    {
        ReportSources s;
        s.version = [this] { return &version; };
        s.libraries = [] {
            ReportLibraries l;
            l.curlVersion = "7.88.1";
            l.curlHost = "x86_64-pc-linux-gnu";
            l.tlsBackEnd = "OpenSSL/3.0.15";
            l.mpg123Version = "1.31.2";
            l.mpg123Api = 46;
            l.sfmlMajor = 2;
            l.sfmlMinor = 5;
            l.pugixmlVersion = "1.13";
            return l;
        };
        s.environment = [] {
            ReportEnvironment e;
            e.currentWorkingDirectory = "/opt/corvessa";
            e.dataWorkingDirectory = "/home/tester/.local/share/Corvessa";
            e.programWorkingDirectory = "/opt/corvessa";
            e.vistaOrGreater = true;
            return e;
        };
        s.processor = [] {
            ProcessorInfo p;
            p.vendor = "GenuineIntel";
            p.brand = "Intel(R) Core(TM) i5";
            p.features = "FPU MMX SSE SSE2 SSE3 SSSE3 EST HTT ";
            // A size of 0 stands for an unknown cache: the golden test requires that no "L1 cache"
            // line appears.
            p.level1CacheKilobytes = 0;
            p.level2CacheKilobytes = 256;
            return p;
        };
        s.processorSpeed = [this] {
            ++speedQuestions;
            return 3000u;
        };
        s.nativeSystem = [] {
            NativeSystemInfo n;
            n.processorArchitecture = 9;
            n.numberOfProcessors = 4;
            n.processorType = 8664;
            return n;
        };
        s.memoryStatus = [](platform::MemoryStatus& m) {
            // The reset clears whatever the caller passed in, so fields not set below hold their
            // defaults. The total of 16710123520 bytes is 15.5625 times 2^30 and is expected as
            // "15.56 GByte".
            m = platform::MemoryStatus();
            m.memoryLoad = 50;
            m.totalPhysical = 16710123520u;
            m.availablePhysical = 8355061760u;
            return true;
        };
        s.driveRoots = [this] { return roots; };
        // Type 2 is expected as "Removable Drive" and type 3 as "Fixed Drive". "B:\" gets 3 like a
        // hard disk, which lets the drive test show that its queries are skipped because of the
        // root's name and not its type.
        s.driveType = [](const std::string& root) { return root == "A:\\" ? 2u : 3u; };
        s.volumeInformation = [this](const std::string& root, platform::VolumeInformation& v) {
            ++volumeQuestions[root];
            v.name = "root";
            v.serial = 0x1234ABCDu;
            v.maxNameLength = 255;
            v.fileSystem = "ext4";
            return true;
        };
        s.diskFreeSpace = [this](const std::string& root, platform::DiskFreeSpace& d) {
            ++volumeQuestions[root];
            d.bytesPerSector = 512;
            d.sectorsPerCluster = 8;
            return true;
        };
        s.diskSize = [this](const std::string& root, platform::DiskSize& d) {
            ++volumeQuestions[root];
            // Whole units of 2^30 bytes are expected, rounded down: the total is about 465.8 and
            // gives "~465 GByte", the free space is exactly 128, and the usage is 465 - 128 = 337.
            d.totalBytes = 500107862016u;
            d.freeBytes = 137438953472u;
            return true;
        };
        s.graphics = [] { return ReportGraphics{"Mesa", "llvmpipe", "4.5 Mesa", {"GL_A", "GL_B"}}; };
        s.soundDeviceCount = [] { return 2u; };
        s.soundDevice = [](std::uint32_t device, ReportSoundDevice& caps) {
            // With a count of 2, device 0 is described in full and device 1 answers 6, which the
            // body turns into the line "NO DRIVER".
            if (device != 0)
                return 6u;
            caps.productName = "HDA Intel PCH";
            caps.channels = 2;
            // The high byte is the major and the low byte the minor number: 0x0A is 10 and 0x05 is
            // 5, so "10.5" is expected.
            caps.driverVersion = 0x0A05;
            // 0xC sets bits 2 and 3, the two volume lines. The body lists them ahead of pitch and
            // playback rate, so its order is not the order of the bits.
            caps.support = 0xC;
            // Each sampling rate takes four bits, for mono and stereo at 8 and then 16 bits. 0xF00
            // sets bits 8 to 11, the third group, which is 44.100 kHz.
            caps.formats = 0xF00;
            return 0u;
        };
        s.operatingSystem = [this] { return os; };
        return s;
    }
};

// The switches and video settings the body reads start at their defaults.
class ReportBody : public testing::Test {
protected:
    void SetUp() override
    {
        using namespace Settings;
        // The settings are global and shared by the tests of this program, so a switch left
        // changed would alter another test's body. A new bool setting that the body reads belongs
        // in this list.
        for (ConfigurationPropertyBool* setting :
             {&report::extendedBug, &report::extendedCheat, &report::extendedFeature, &report::extendedImprovement,
              &report::extendedMultilog, &report::extendedRules, &report::extendedScam, &report::extendedSpam,
              &report::extendedTask, &report::shareClientConfiguration, &report::shareClientDependencies,
              &report::shareClientEnvironment, &report::shareClientVersion, &report::shareCPU,
              &report::shareDrives, &report::shareMemory, &report::shareOS, &report::shareSound,
              &report::shareVideo, &video::shaders, &video::verticalSynchronization}) {
            // The old value has to be stored before the default replaces it, as TearDown has
            // nothing else to go by.
            saved_.emplace_back(setting, setting->get());
            setting->set(setting->getDefault());
        }
        Settings::video::antialiasing.set(Settings::video::antialiasing.getDefault());
        Settings::video::resolutionWidth.set(Settings::video::resolutionWidth.getDefault());
        Settings::video::resolutionHeight.set(Settings::video::resolutionHeight.getDefault());
        Settings::video::mode.set(Settings::video::mode.getDefault());
    }
    // Also runs after a failed assertion in the test body, so the tests can change these switches
    // without putting them back themselves.
    void TearDown() override
    {
        for (const auto& [setting, value] : saved_)
            setting->set(value);
    }

    // A fresh fixture object is made for each test, so both counters start at zero.
    FakeReportMachine machine_;

private:
    std::vector<std::pair<ConfigurationPropertyBool*, bool>> saved_;
};

// Cuts the part between the first client title and the configuration marker out of the golden
// text, then adds the current configuration block. The golden text's own quote line is dropped and
// the caller's is put in front, and nothing after the marker is used, so no system section is
// expected.
std::string clientSectionsOnly(const std::string& quote)
{
    std::string golden = Trellum::readFile(reportFixtures + "/report_body_bug.txt");
    const std::size_t end = golden.find("{configuration}");
    return quote + golden.substr(golden.find("[spoiler=Client version]"), end - golden.find("[spoiler=Client version]")) +
           configurationBlock();
}

} // namespace

TEST_F(ReportBody, GoldenBodyOfABugReport)
{
    std::string golden = Trellum::readFile(reportFixtures + "/report_body_bug.txt");
    const std::size_t marker = golden.find("{configuration}");
    ASSERT_NE(marker, std::string::npos);
    // The extra 1 takes the line break after the marker as well, because configurationBlock
    // already ends with one. Without it the expected text would hold an empty line that the body
    // does not have.
    golden.replace(marker, std::string("{configuration}").size() + 1, configurationBlock());

    // The name is given in the wrong case on purpose: the body must show it with a capital first
    // letter and the rest in lower case, as "Tester".
    const std::string body = makeReportBody(machine_.sources(), 0, "tESTER", "Game crashes");
    EXPECT_EQ(body, golden);
    EXPECT_EQ(machine_.speedQuestions, 1u);

    // The pieces the golden text was reviewed against.
    EXPECT_EQ(body.rfind("[quote=Tester]Game crashes[/quote]\n", 0), 0u);
    // The comparison above already covers these pieces; checking them singly names the one that
    // broke and guards against a golden file that was changed along with the code. They hold the
    // derived values, such as sizes, version numbers and bit lists.
    for (const char* piece : {
             "[spoiler=Client version][list]\n[*][color=lime]Client: [/color][color=white]0.5 Beta[/color][/*]\n",
             "[*][color=white]\"libCURL\" v7.88.1 (x86_64-pc-linux-gnu)[/color][/*]\n",
             "[*][color=white]\"mpg123\" v1.31.2 (API #46)[/color][/*]\n",
             "[*][color=white]\"OpenSSL/3.0.15\" from Linux[/color][/*]\n",
             "[*][color=white]\"SFML\" v2.5[/color][/*]\n",
             "[*][color=lime]Speed: [/color][color=white]~3000MHz[/color][/*]\n",
             "[*][color=lime]Physical total: [/color][color=white]15.56 GByte[/color][/*]\n",
             "[*][color=lime]Drive: [/color][color=white]/[/color][list]\n",
             "[*][color=lime]Serial: [/color][color=white]1234ABCD[/color][/*]\n",
             "[*][color=lime]Capacity: [/color][color=white]~465 GByte[/color][/*]\n",
             "[*][color=lime]Usage: [/color][color=white]~337 GByte[/color][/*]\n",
             "[*][color=lime]Free: [/color][color=white]~128 GByte[/color][/*]\n",
             "[*][color=lime]OpenGL Extensions: [/color][list]\n[*][color=white]GL_A[/color][/*]\n"
             "[*][color=white]GL_B[/color][/*]\n[/list][/*]\n",
             "[*][color=lime]Driver Version: [/color][color=white]10.5[/color][/*]\n",
             "[*][color=lime]Supports:[/color][list]\n[*][color=white]Volume control[/color][/*]\n"
             "[*][color=white]Separate left and right volume control[/color][/*]\n[/list][/*]\n",
             "[*][color=lime]Formats:[/color][list]\n[*][color=white]44.100 kHz, Mono, 8-bit[/color][/*]\n"
             "[*][color=white]44.100 kHz, Stereo, 8-bit[/color][/*]\n"
             "[*][color=white]44.100 kHz, Mono, 16-bit[/color][/*]\n"
             "[*][color=white]44.100 kHz, Stereo, 16-bit[/color][/*]\n[/list][/*]\n",
             "[/list][/*]\nNO DRIVER\n[/list][/spoiler]\n",
             "[*][color=lime]CurrentTimeZone: [/color][color=white]60 minutes[/color][/*]\n",
             "[*][color=lime]OSType: [/color][color=white]Non-WINNT (36)[/color][/*]\n",
             "[*][color=lime]NumberOfLicensedUsers: [/color][color=white]Unlimited[/color][/*]\n",
             "[*][color=lime]OperatingSystemSKU: [/color][color=white]An unknown product (0)[/color][/*]\n",
             "[*][color=lime]OSProductSuite: [/color][color=white] (0)[/color][/*]\n",
             "[*][color=lime]QuantumLength: [/color][color=white]-[/color][/*]\n",
             "[*][color=lime]CSDVersion: [/color][color=white]-[/color][/*]\n",
         })
        EXPECT_NE(body.find(piece), std::string::npos) << piece;
    EXPECT_NE(body.find(configurationBlock()), std::string::npos);
    for (const char* absent : {"L1 cache", "Extended free", "SerialNumber"})
        EXPECT_EQ(body.find(absent), std::string::npos) << absent;
    EXPECT_LT(body.find("DataExecutionPrevention_32BitApplications"), body.find("DataExecutionPrevention_Available"));
    // The configuration's line ends are the body's only carriage returns.
    const std::size_t config = body.find("[spoiler=Client configuration]");
    // The search for carriage returns skips the span between these two places, where the JSON
    // stands with its CR LF line ends.
    const std::size_t configEnd = body.find("[/code][/spoiler]\n");
    EXPECT_EQ(body.substr(0, config).find('\r'), std::string::npos);
    EXPECT_EQ(body.substr(configEnd).find('\r'), std::string::npos);
}

TEST_F(ReportBody, CategoriesWithoutExtendedSwitchCarryTheClientSectionsOnly)
{
    // With the defaults, these categories must all give the same text. 1 is among them although it
    // has a switch of its own, because that switch starts off; 4294967295 checks that a number far
    // outside the known range is handled like a plain category.
    for (std::uint32_t category : {1u, 2u, 8u, 10u, 12u, 4294967295u}) {
        EXPECT_EQ(makeReportBody(machine_.sources(), category, "tESTER", "Game crashes"),
                  clientSectionsOnly("[quote=Tester]Game crashes[/quote]\n"))
            << category;
    }
    // Leaving a section out must also mean not asking the machine for it, so neither the processor
    // speed nor a drive may have been queried by the calls above.
    EXPECT_EQ(machine_.speedQuestions, 0u);
    EXPECT_TRUE(machine_.volumeQuestions.empty());

    // A switch of its own turns a category's system sections on.
    Settings::report::extendedCheat.set(true);
    EXPECT_NE(makeReportBody(machine_.sources(), 1, "Tester", "x").find("[spoiler=OS]"), std::string::npos);
    // The reverse case: category 0 has its system sections by default and loses them with its
    // switch, the client environment included.
    Settings::report::extendedBug.set(false);
    EXPECT_EQ(makeReportBody(machine_.sources(), 0, "Tester", "x").find("[spoiler=Client environment]"),
              std::string::npos);
}

TEST_F(ReportBody, NoReportForTheGuardAndTheTextGoesInAsGiven)
{
    // An empty result means that no report is to be sent. It is expected for category 9, for a
    // name of only three letters and for an empty text, each tried with the other two arguments in
    // order.
    EXPECT_EQ(makeReportBody(machine_.sources(), 9, "Tester", "x"), "");
    EXPECT_EQ(makeReportBody(machine_.sources(), 0, "Tes", "x"), "");
    EXPECT_EQ(makeReportBody(machine_.sources(), 0, "Tester", ""), "");

    const char raw[] = "%s%n [/quote][url=x]\0end";
    // The length is passed because a plain conversion from the array would stop at the inner 0
    // byte. The 1 taken off is the terminator that the compiler adds to the literal.
    const std::string text(raw, sizeof raw - 1); // the 0 byte inside included
    // Checks the test's own input first: if the 0 byte had been lost here, the comparison below
    // would pass without having tried it.
    ASSERT_EQ(text.substr(text.size() - 4), std::string("\0end", 4));
    const std::string body = makeReportBody(machine_.sources(), 0, "AB]C[/quote]", text);
    // Tags inside the name or the text are not escaped, and percent signs come out as they went
    // in. Only the letter case of the name changes, from "AB]C" to "Ab]c", and the tag's closing
    // bracket follows the whole name.
    EXPECT_EQ(body.rfind("[quote=Ab]c[/quote]]" + text + "[/quote]\n", 0), 0u);
    // 1048576 letters in both places show that neither the name nor the text is cut. Category 12
    // keeps the rest of the body short.
    const std::string large(1 << 20, 'x');
    EXPECT_EQ(makeReportBody(machine_.sources(), 12, large, large).find("[quote=X" + large.substr(1) + "]" + large), 0u);
}

TEST_F(ReportBody, EachSectionUnderItsOwnSwitch)
{
    // The first four titles are about the client and the others about the system. Category 0 is
    // used below because it carries both groups with the default switches.
    const std::pair<ConfigurationPropertyBool*, const char*> switches[] = {
        {&Settings::report::shareClientVersion, "[spoiler=Client version]"},
        {&Settings::report::shareClientDependencies, "[spoiler=Client dependencies]"},
        {&Settings::report::shareClientConfiguration, "[spoiler=Client configuration]"},
        {&Settings::report::shareClientEnvironment, "[spoiler=Client environment]"},
        {&Settings::report::shareCPU, "[spoiler=CPU]"},
        {&Settings::report::shareMemory, "[spoiler=RAM]"},
        {&Settings::report::shareDrives, "[spoiler=Drives]"},
        {&Settings::report::shareVideo, "[spoiler=Video]"},
        {&Settings::report::shareSound, "[spoiler=Sound]"},
        {&Settings::report::shareOS, "[spoiler=OS]"},
    };
    for (const auto& [setting, title] : switches) {
        setting->set(false);
        const std::string body = makeReportBody(machine_.sources(), 0, "Tester", "x");
        // Switched on again before the checks, so the next round starts with all ten sections and
        // a missing title can only be due to the one switch under test.
        setting->set(true);
        EXPECT_EQ(body.find(title), std::string::npos) << title;
        // The nine other sections must still be there, so a switch wired to the wrong section, or
        // to two of them, shows up here.
        for (const auto& [other, otherTitle] : switches) {
            if (other != setting) {
                EXPECT_NE(body.find(otherTitle), std::string::npos) << title << " " << otherTitle;
            }
        }
    }

    // Without a version record, and with a memory query that fails, those
    // sections are left out.
    ReportSources sources = machine_.sources();
    // These two callbacks replace those of the fake machine while all switches are on, so only the
    // answers can remove the sections. The drives must still follow, as a failed query may not end
    // the body early.
    sources.version = [] { return static_cast<const ClientVersion*>(nullptr); };
    sources.memoryStatus = [](platform::MemoryStatus&) { return false; };
    const std::string body = makeReportBody(sources, 0, "Tester", "x");
    EXPECT_EQ(body.find("[spoiler=Client version]"), std::string::npos);
    EXPECT_EQ(body.find("[spoiler=RAM]"), std::string::npos);
    EXPECT_NE(body.find("[spoiler=Drives]"), std::string::npos);
}

TEST_F(ReportBody, DrivesAndTheirFailedQueries)
{
    // "A:\" and "B:\" are expected with their type alone, "/" answers all queries, and
    // "/media/stick" answers only the one for its size.
    machine_.roots = {"A:\\", "/", "/media/stick", "B:\\"};
    ReportSources sources = machine_.sources();
    // The original callback is copied before the member is overwritten; the replacement needs its
    // own copy to pass the other roots on to.
    const auto realSize = sources.diskSize;
    sources.diskSize = [realSize](const std::string& root, platform::DiskSize& size) {
        if (root != "/media/stick")
            return realSize(root, size);
        // Just above and just below one unit of 2^30 bytes. The capacity rounds down to 1 and the
        // free space to 0, which is written as "< 1 GByte". The usage is 1 - 0 = 1, taken from the
        // rounded numbers; the byte counts differ by only 6.
        size.totalBytes = (1ull << 30) + 5;
        size.freeBytes = (1ull << 30) - 1;
        return true;
    };
    const auto realVolume = sources.volumeInformation;
    // A query that fails takes only its own lines with it: for this root the capacity is expected
    // directly after the type, with no name, serial number or sector size between them.
    sources.volumeInformation = [realVolume](const std::string& root, platform::VolumeInformation& volume) {
        return root == "/media/stick" ? false : realVolume(root, volume);
    };
    const auto realSpace = sources.diskFreeSpace;
    sources.diskFreeSpace = [realSpace](const std::string& root, platform::DiskFreeSpace& space) {
        return root == "/media/stick" ? false : realSpace(root, space);
    };
    const std::string body = makeReportBody(sources, 0, "Tester", "x");
    // Cut from the title of this section to the title of the next, so a match cannot come from
    // elsewhere in the body. This relies on the video section following the drives.
    const std::string drives = body.substr(body.find("[spoiler=Drives]"),
                                           body.find("[spoiler=Video]") - body.find("[spoiler=Drives]"));
    const std::string floppy = "[*][color=lime]Drive: [/color][color=white]A:\\[/color][list]\n"
                               "[*][color=lime]Type: [/color][color=white]Removable Drive[/color][/*]\n"
                               "[/list][/*]\n";
    // The offset equals the length of the section's opening, so the first root must come first
    // with nothing before it. The next check ends with the closing tags of the section, which puts
    // "B:\" last and shows that the order of the roots is kept.
    EXPECT_EQ(drives.find(floppy), std::string("[spoiler=Drives][list]\n").size());
    EXPECT_NE(drives.find("[*][color=lime]Drive: [/color][color=white]B:\\[/color][list]\n"
                          "[*][color=lime]Type: [/color][color=white]Fixed Drive[/color][/*]\n"
                          "[/list][/*]\n[/list][/spoiler]\n"),
              std::string::npos);
    // The short blocks alone could also come from failed queries; the missing entries show that
    // these roots were never asked.
    EXPECT_EQ(machine_.volumeQuestions.count("A:\\"), 0u);
    EXPECT_EQ(machine_.volumeQuestions.count("B:\\"), 0u);
    EXPECT_NE(drives.find("[*][color=lime]Drive: [/color][color=white]/media/stick[/color][list]\n"
                          "[*][color=lime]Type: [/color][color=white]Fixed Drive[/color][/*]\n"
                          "[*][color=lime]Capacity: [/color][color=white]~1 GByte[/color][/*]\n"
                          "[*][color=lime]Usage: [/color][color=white]~1 GByte[/color][/*]\n"
                          "[*][color=lime]Free: [/color][color=white]< 1 GByte[/color][/*]\n"
                          "[/list][/*]\n"),
              std::string::npos);
}

TEST_F(ReportBody, SoundDeviceAnswers)
{
    ReportSources sources = machine_.sources();
    sources.soundDeviceCount = [] { return 5u; };
    sources.soundDevice = [](std::uint32_t device, ReportSoundDevice& caps) {
        // One answer per device, so the array must be as long as the count above. 2 gives "BAD
        // DEVICE ID", 7 gives "NO MEMORY", 11 gives no line at all, and the two zeros stand for
        // devices that can be described.
        const std::uint32_t answers[] = {2, 7, 11, 0, 0};
        if (device == 3) {
            // Set for index 3 only, which the body numbers from one and shows as device 4. Index 4
            // succeeds with untouched fields and must give an empty list, so nothing may carry
            // over from the device before it.
            caps.support = 0x3F;
            caps.formats = 0xFFFFF;
            caps.manufacturerId = 1;
            caps.productId = 100;
        }
        return answers[device];
    };
    const std::string body = makeReportBody(sources, 0, "Tester", "x");
    const std::string sound =
        body.substr(body.find("[spoiler=Sound]"), body.find("[spoiler=OS]") - body.find("[spoiler=Sound]"));
    std::string expected = "[spoiler=Sound][list]\nBAD DEVICE ID\nNO MEMORY\n"
                           "[*][color=lime]Device: [/color][color=white]4[/color][list]\n"
                           "[*][color=lime]Manufacturer ID: [/color][color=white]1[/color][/*]\n"
                           "[*][color=lime]Product ID: [/color][color=white]100[/color][/*]\n"
                           "[*][color=lime]Supports:[/color][list]\n";
    // 0x3F sets six bits, one for each of these lines. They stand in the order the body writes
    // them, which the full comparison below pins down.
    for (const char* support : {"Volume control", "Separate left and right volume control", "Pitch control",
                                "Playback rate control", "Sample-accurate position information",
                                "Synchronous blocking driver"})
        expected += std::string("[*][color=white]") + support + "[/color][/*]\n";
    expected += "[/list][/*]\n[*][color=lime]Formats:[/color][list]\n";
    // Five rates with four kinds each make 20 lines, matching the 20 bits of 0xFFFFF from the
    // lowest upwards.
    for (const char* rate : {"11.025", "22.050", "44.100", "48.000", "96.000"})
        for (const char* kind : {"Mono, 8-bit", "Stereo, 8-bit", "Mono, 16-bit", "Stereo, 16-bit"})
            expected += std::string("[*][color=white]") + rate + " kHz, " + kind + "[/color][/*]\n";
    expected += "[/list][/*]\n[/list][/*]\n"
                "[*][color=lime]Device: [/color][color=white]5[/color][list]\n[/list][/*]\n"
                "[/list][/spoiler]\n";
    EXPECT_EQ(sound, expected);
}

TEST_F(ReportBody, OperatingSystemValues)
{
    // Each row changes one field and gives the one line that must follow from it. The numbers sit
    // at the edges of the name tables and in their gaps: 56 has a name while 57 and 58 give "?",
    // and 71 has one while 72 does not. For bit masks, bits without a name add nothing, so 0x10000
    // leaves only the number in brackets.
    struct Row {
        // A plain function pointer is enough because the lambdas in the rows capture nothing.
        void (*change)(OperatingSystemInfo&);
        std::string label;
        std::string value;
    } rows[] = {
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 48; }, "OperatingSystemSKU", "Windows 10 Pro (48)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 56; }, "OperatingSystemSKU",
         "Windows MultiPoint Server (56)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 57; }, "OperatingSystemSKU", "? (57)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 58; }, "OperatingSystemSKU", "? (58)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 64; }, "OperatingSystemSKU",
         "Server Hyper Core V (64)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 65; }, "OperatingSystemSKU", "? (65)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 71; }, "OperatingSystemSKU",
         "Not supported (Ultimate E) (71)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 72; }, "OperatingSystemSKU", "? (72)"},
        {[](OperatingSystemInfo& os) { os.OperatingSystemSKU = 0xABCDABCDu; }, "OperatingSystemSKU",
         "Unlicensed (Not activated or cracked) (2882382797)"},
        {[](OperatingSystemInfo& os) { os.OSProductSuite = 0xFFFFFFFFu; }, "OSProductSuite",
         "Microsoft BackOffice Components, Web Edition, Communications Suite, Compute Cluster Edition, Datacenter "
         "Edition, Enterprise Edition, Embedded Edition, Restricted Embedded Edition, Home Edition, Security "
         "Applicance Suite, Remote Desktop Support, Small Business Server, Restricted Small Business Server, Storage "
         "Server, Terminal Services Support, Home Server (4294967295)"},
        {[](OperatingSystemInfo& os) { os.SuiteMask = 0x7FF; }, "SuiteMask",
         "Small Business, Enterprise, BackOffice, Communications, Terminal Services, Small Business Restricted, "
         "Embedded Edition, Datacenter Edition, Single User, Home Edition, Web Server Edition (2047)"},
        {[](OperatingSystemInfo& os) { os.SuiteMask = 0x10000; }, "SuiteMask", " (65536)"},
        {[](OperatingSystemInfo& os) { os.MUILanguages = {"en-US", "de-DE "}; }, "MUILanguages", "en-US, de-DE"},
        {[](OperatingSystemInfo& os) { os.ForegroundApplicationBoost = 7; }, "ForegroundApplicationBoost",
         "Unknown (7)"},
        {[](OperatingSystemInfo& os) { os.ForegroundApplicationBoost = 2; }, "ForegroundApplicationBoost",
         "Maximum (2)"},
        {[](OperatingSystemInfo& os) { os.NumberOfLicensedUsers = 4294967295u; }, "NumberOfLicensedUsers",
         "Unknown"},
        {[](OperatingSystemInfo& os) { os.NumberOfLicensedUsers = 5; }, "NumberOfLicensedUsers", "5"},
        {[](OperatingSystemInfo& os) { os.LargeSystemCache = 1; }, "LargeSystemCache",
         "Optimize for System Performance (1) DEPRECATED"},
        {[](OperatingSystemInfo& os) { os.LargeSystemCache = 9; }, "LargeSystemCache", "Unknown (9) DEPRECATED"},
        {[](OperatingSystemInfo& os) { os.DataExecutionPrevention_SupportPolicy = 3; },
         "DataExecutionPrevention_SupportPolicy", "Opt Out (3)"},
        {[](OperatingSystemInfo& os) { os.DataExecutionPrevention_SupportPolicy = 4; },
         "DataExecutionPrevention_SupportPolicy", "Unknown (4)"},
        {[](OperatingSystemInfo& os) { os.ProductType = 1; }, "ProductType", "Client / Workstation (1)"},
        {[](OperatingSystemInfo& os) { os.OSType = 18; }, "OSType", "WINNT (18)"},
        {[](OperatingSystemInfo& os) { os.CurrentTimeZone = -300; }, "CurrentTimeZone", "-300 minutes"},
        {[](OperatingSystemInfo& os) { os.ServicePackMajorVersion = 2; }, "ServicePackMajorVersion", "2"},
        {[](OperatingSystemInfo& os) { os.Organization = "Merrow"; }, "Organization", "Merrow"},
        {[](OperatingSystemInfo& os) { os.FreePhysicalMemory = 18446744073709551615u; }, "FreePhysicalMemory",
         "18446744073709551615 kilobytes"},
        {[](OperatingSystemInfo& os) { os.EncryptionLevel = 256; }, "EncryptionLevel", "256 bit"},
        {[](OperatingSystemInfo& os) { os.PAEEnabled = true; }, "PAEEnabled", "true"},
    };
    for (const Row& row : rows) {
        // A new machine for each row keeps the change of one row out of the next; the fixture is
        // still needed for the default switches.
        FakeReportMachine machine;
        row.change(machine.os);
        const std::string body = makeReportBody(machine.sources(), 0, "Tester", "x");
        // The whole line is searched for, closing tag included, so "Unknown" cannot match "Unknown
        // (7)" and a value with extra text after it fails.
        EXPECT_NE(body.find("[*][color=lime]" + row.label + ": [/color][color=white]" + row.value + "[/color][/*]\n"),
                  std::string::npos)
            << row.label << " " << row.value;
    }
}

TEST_F(ReportBody, ThisMachineWithoutADisplay)
{
    // This overload takes no sources and asks the real machine, so only titles and drive roots can
    // be checked, not values. Each section must appear even where there is no display or sound
    // device to describe.
    const std::string body = makeReportBody(0, "Tester", "Game crashes");
    for (const char* title : {"[spoiler=Client dependencies]", "[spoiler=Client configuration]",
                              "[spoiler=Client environment]", "[spoiler=CPU]", "[spoiler=RAM]", "[spoiler=Drives]",
                              "[spoiler=Video]", "[spoiler=Sound]", "[spoiler=OS]"})
        EXPECT_NE(body.find(title), std::string::npos) << title;
    // Every root of the mount table, whatever this machine has.
    for (const std::string& root : platform::logicalDriveRoots())
        EXPECT_NE(body.find("[*][color=lime]Drive: [/color][color=white]" + root + "[/color][list]\n"),
                  std::string::npos)
            << root;
}
