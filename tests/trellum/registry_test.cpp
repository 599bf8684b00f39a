/*
 * Exercises a registry that lives in files below the configuration folder: one text file for a
 * root, plus a lock file. Tests act through registry objects, then check the result codes, the
 * stored bytes and what a second object, thread or process sees. An object needs an open key for
 * its value calls, and each failure leaves a numeric code to read afterwards. Where a value type
 * or an error code cannot be reached that way, the tests go to the platform layer below. The
 * fixture points the environment at a temporary folder, and the store follows the environment.
 */
#include "trellum/registry.h"

#include "platform/registry_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Trellum::Registry;

namespace {

constexpr std::uint32_t kAccess = Registry::readWriteAccess;

using testsupport::readBytes;
using testsupport::writeBytes;

// UTF-16LE bytes with the byte-order mark, for hand-written ".reg" files.
std::string utf16File(const std::string& ascii)
{
    // The length is given so that exactly the two mark bytes are taken. Each character then
    // follows with a zero high byte, which is right for ASCII input only.
    std::string bytes("\xFF\xFE", 2);
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string asciiOf(const std::string& utf16)
{
    std::string out;
    // Starts behind the byte-order mark and takes the low byte of each pair, so it reverses
    // utf16File. The condition on i + 1 leaves out a last odd byte.
    for (std::size_t i = 2; i + 1 < utf16.size(); i += 2)
        out += utf16[i];
    return out;
}

// Every file below a folder, as paths relative to it.
std::vector<std::string> filesBelow(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_directory())
            names.push_back(fs::relative(entry.path(), dir).string());
    // Directory iteration has no fixed order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own XDG_CONFIG_HOME (and HOME), so the real home is
// never touched.
class RegistryFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values have to be saved before the variables are overwritten, as TearDown can
        // give back only what was read here.
        saveEnv("XDG_CONFIG_HOME", savedConfig_, hadConfig_);
        saveEnv("HOME", savedHome_, hadHome_);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
    }
    void TearDown() override
    {
        restoreEnv("XDG_CONFIG_HOME", savedConfig_, hadConfig_);
        restoreEnv("HOME", savedHome_, hadHome_);
    }

    // Where the store is expected when XDG_CONFIG_HOME is the value from SetUp. Tests that change
    // the variable build their own path.
    fs::path store() const { return dir_ / "config" / "Corvessa" / "registry"; }
    fs::path userFile() const { return store() / "HKEY_CURRENT_USER.reg"; }

    // Declared before dir_, which is initialised from it: members are built in order of
    // declaration. The folder also has to outlive the test body.
    testsupport::TempFolder folder_{"trellum_registry_test"};
    fs::path dir_{folder_.path()};

private:
    static void saveEnv(const char* name, std::string& value, bool& had)
    {
        const char* v = std::getenv(name);
        // A variable that was unset is remembered apart from one that was empty, so that restoring
        // can unset it again and not leave it empty.
        had = v != nullptr;
        value = had ? v : "";
    }
    static void restoreEnv(const char* name, const std::string& value, bool had)
    {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string savedConfig_;
    std::string savedHome_;
    bool hadConfig_ = false;
    bool hadHome_ = false;
};

// TEST_F names the suite after the fixture class, so these empty classes sort the tests into
// groups that can be filtered while sharing one setup.
class TrellumRegistry : public RegistryFolder {};
class TrellumRegistryValues : public RegistryFolder {};
class TrellumRegistryKeys : public RegistryFolder {};
class TrellumRegistryFiles : public RegistryFolder {};
class TrellumRegistryStore : public RegistryFolder {};

} // namespace

// --- Object basics -------------------------------------------------------------

TEST_F(TrellumRegistry, NewObjectHasResultSixAndNoKey)
{
    // Building an object opens nothing, and the result starts at 6. The first value call without a
    // key then changes it to 1609.
    Registry reg(Registry::CurrentUser, kAccess);
    EXPECT_EQ(reg.getResult(), 6u);
    EXPECT_EQ(reg.getBufferStep(), 32u);
    EXPECT_EQ(reg.getSeparator(), "\t");
    EXPECT_EQ(reg.getPath(false), "");
    // Without an open key the getter returns the caller's default, and the reason can be read from
    // the result alone.
    EXPECT_EQ(reg.getString("x", "def"), "def");
    EXPECT_EQ(reg.getResult(), 1609u);
    EXPECT_EQ(reg.getResultText(), "Handle is in an invalid state.");
    // close without a key leaves the result alone
    EXPECT_FALSE(reg.close());
    EXPECT_EQ(reg.getResult(), 1609u);
}

TEST_F(TrellumRegistry, UnknownRootFailsEveryOpenAndExport)
{
    // The constructor accepts a number that names no root. The error shows with the first call
    // that needs the root, as result 6, and no export file is made.
    Registry reg(9, kAccess);
    EXPECT_FALSE(reg.open("Software/Test", true));
    EXPECT_FALSE(reg.open("Software/Test", false));
    EXPECT_FALSE(reg.keyExists("Software"));
    EXPECT_FALSE(reg.exportKey((dir_ / "x.reg").string(), "Software"));
    EXPECT_EQ(reg.getResult(), 6u);
    EXPECT_FALSE(fs::exists(dir_ / "x.reg"));
}

TEST_F(TrellumRegistry, BufferStepIsCappedAtOneMebibyte)
{
    Registry reg(Registry::CurrentUser, kAccess);
    // The request of 5000000 is cut to 1048576. Zero is accepted as it is, and later tests read
    // values with it.
    reg.setBufferStep(5000000);
    EXPECT_EQ(reg.getBufferStep(), 1048576u);
    reg.setBufferStep(0);
    EXPECT_EQ(reg.getBufferStep(), 0u);
}

TEST_F(TrellumRegistry, OpenWithCreateFlagMakesTheWholePath)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test/Sub", true));
    EXPECT_EQ(reg.getResult(), 0u);
    // The flag chooses the separator of the returned path: backslashes for false, slashes for
    // true, whichever was used to open it.
    EXPECT_EQ(reg.getPath(false), "Software\\Test\\Sub");
    EXPECT_EQ(reg.getPath(true), "Software/Test/Sub");

    Registry other(Registry::CurrentUser, kAccess);
    // Key paths ignore case, so the lower-case spelling finds the key made above.
    EXPECT_TRUE(other.openExisting("software/test/sub"));
    Registry third(Registry::CurrentUser, kAccess);
    EXPECT_TRUE(third.keyExists("Software/Test"));
    EXPECT_FALSE(third.keyExists("Software/Nothing"));
    EXPECT_EQ(third.getResult(), 2u);
}

TEST_F(TrellumRegistry, FailedOpenKeepsTheNewPathButNoKey)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));
    // The failed open has already let go of the old key and taken the new path. Code that goes on
    // after such a failure works without a key, as the 1609 below shows.
    EXPECT_FALSE(reg.open("Software/Missing", false));
    EXPECT_EQ(reg.getResult(), 2u);
    EXPECT_EQ(reg.getPath(false), "Software\\Missing");
    EXPECT_FALSE(reg.setString("a", "b"));
    EXPECT_EQ(reg.getResult(), 1609u);
    // An open without the create flag must not have made the key as a side effect.
    EXPECT_FALSE(Registry(Registry::CurrentUser, kAccess).keyExists("Software/Missing"));
}

TEST_F(TrellumRegistry, CreateWithoutOpenFlagLeavesTheOpenKey)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));
    // With the open flag off, the new path is made in the store while the object stays on its own
    // key. The write that follows therefore goes to Software/Test.
    EXPECT_TRUE(reg.create("Software/Other/Deep", false));
    EXPECT_EQ(reg.getPath(true), "Software/Test");
    EXPECT_TRUE(reg.setString("still", "here"));
    EXPECT_TRUE(reg.keyExists("Software/Other/Deep"));
}

TEST_F(TrellumRegistry, ErrorTexts)
{
    EXPECT_EQ(Registry::errorText(0), "");
    EXPECT_EQ(Registry::errorText(2), "The system cannot find the file specified.");
    EXPECT_EQ(Registry::errorTextW(1627), L"Function failed during execution.");
    // A code without a text gives an empty string and no error.
    EXPECT_EQ(Registry::errorText(99999), "");
}

// --- Values ----------------------------------------------------------------------

TEST_F(TrellumRegistryValues, TextsNumbersAndLists)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));

    ASSERT_TRUE(reg.setString("Name", "abc"));
    // The step sizes cover none at all, less than one character, an odd count and one larger than
    // the value. The text must come back whole with each of them, narrow and wide.
    for (std::uint32_t step : {0u, 1u, 3u, 32u}) {
        SCOPED_TRACE(step);
        reg.setBufferStep(step);
        EXPECT_EQ(reg.getString("Name", "def"), "abc");
        EXPECT_EQ(reg.getWString(L"Name", L"def"), L"abc");
    }
    reg.setBufferStep(32);

    ASSERT_TRUE(reg.setInt("n", 42));
    EXPECT_EQ(reg.getString("n", ""), "42");
    EXPECT_EQ(reg.getInt(L"n", 0), 42);

    ASSERT_TRUE(reg.setString("x", "x"));
    // A text that is no number gives 0 as int, not the default 7: the default is for a value that
    // is missing or of another type. The double getter throws for the same text.
    EXPECT_EQ(reg.getInt("x", 7), 0);
    EXPECT_THROW(reg.getDouble("x", 1.0), std::invalid_argument);
    ASSERT_TRUE(reg.setString("huge", "99999999999"));
    // 99999999999 does not fit into an int, and the getter throws where it could have returned a
    // cut value.
    EXPECT_THROW(reg.getInt("huge", 0), std::out_of_range);

    EXPECT_EQ(reg.getString("missing", "d"), "d");
    EXPECT_EQ(reg.getResult(), 2u);
    // The default passes through a text with six decimals too, so 3.14159265 comes back as
    // 3.141593. Callers cannot count on getting their exact default.
    EXPECT_EQ(reg.getDouble("missing", 3.14159265), 3.141593);

    ASSERT_TRUE(reg.setStringList("l", {"a", "", "b"}));
    // Empty entries are lost: an empty string would end the stored list early, so three entries
    // come back as two.
    EXPECT_EQ(reg.getStringList("l", {}), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(reg.setStringList("e", {}));
    // A stored empty list is a value that exists, so it wins over the default. The default is for
    // the missing name on the next line.
    EXPECT_EQ(reg.getStringList("e", {"d"}), std::vector<std::string>());
    EXPECT_EQ(reg.getStringList("missing", {"d"}), std::vector<std::string>{"d"});

    const std::map<std::string, std::string> values = reg.getValues();
    EXPECT_EQ(values.at("Name"), "abc");
    // In the map of all values a list is one text, its entries joined by the separator: a tab at
    // first, then ", " after the change below.
    EXPECT_EQ(values.at("l"), "a\tb");
    reg.setSeparator(std::string(", "));
    EXPECT_EQ(reg.getValuesW().at(L"l"), L"a, b");
    // Names come in the order in which the values were first set, not sorted, unlike the names of
    // sub-keys.
    EXPECT_EQ(reg.getValueNames(), (std::vector<std::string>{"Name", "n", "x", "huge", "l", "e"}));
}

TEST_F(TrellumRegistryValues, TypedValuesComeBackThroughTheirTexts)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Typed", true));

    EXPECT_TRUE(reg.setBool("b", true));
    // Typed setters store a text, so a bool can be read back as "true" and a number as its digits.
    // This lets a value be written by one typed call and read by another.
    EXPECT_EQ(reg.getString("b", ""), "true");
    EXPECT_TRUE(reg.getBool(L"b", false));
    EXPECT_TRUE(reg.setString("zero", "0.000000"));
    // A text that spells zero with decimals counts as false, although the default is true.
    EXPECT_FALSE(reg.getBool("zero", true));
    EXPECT_TRUE(reg.setFloat(L"f", 2.5f));
    EXPECT_EQ(reg.getWString(L"f", L""), L"2.5");
    EXPECT_FLOAT_EQ(reg.getFloat("f", 0.0f), 2.5f);
    EXPECT_TRUE(reg.setDouble("d", 100.0));
    // Doubles are stored without trailing zeros: 100.0 becomes "100" and 0.5 stays "0.5".
    EXPECT_EQ(reg.getString("d", ""), "100");
    EXPECT_TRUE(reg.setChar("c", 'q'));
    EXPECT_EQ(reg.getChar(L"c", 0), 'q');
    EXPECT_EQ(reg.getChar("none", 0), 0);
    EXPECT_TRUE(reg.setWChar("w", static_cast<wchar_t>(0x20AC)));
    EXPECT_EQ(reg.getWChar(L"w", 0), static_cast<wchar_t>(0x20AC));

    EXPECT_TRUE(reg.setIntList("il", {1, -2, 3}));
    EXPECT_EQ(reg.getIntList(L"il", {}), (std::vector<int>{1, -2, 3}));
    EXPECT_TRUE(reg.setBoolList(L"bl", {true, false}));
    EXPECT_EQ(reg.getBoolList("bl", {}), (std::vector<bool>{true, false}));
    EXPECT_TRUE(reg.setDoubleList("dl", {0.5, 2.0}));
    // A list of numbers is stored as a list of texts, so the string getter shows the exact
    // spelling of each entry.
    EXPECT_EQ(reg.getStringList("dl", {}), (std::vector<std::string>{"0.5", "2"}));
    EXPECT_EQ(reg.getDoubleList(L"dl", {}), (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(reg.getFloatList("missing", {1.25f}), std::vector<float>{1.25f});
    EXPECT_TRUE(reg.setCharList("cl", {'a', 'b'}));
    EXPECT_EQ(reg.getCharList(L"cl", {}), (std::vector<char>{'a', 'b'}));
    EXPECT_TRUE(reg.setWCharList(L"wl", {L'x', static_cast<wchar_t>(0xFFE9)}));
    // The entry 0xFFE9 has to survive as a full 16-bit character; a passage through narrow text
    // would keep just its low byte.
    EXPECT_EQ(reg.getWCharList("wl", {}), (std::vector<wchar_t>{L'x', static_cast<wchar_t>(0xFFE9)}));
    EXPECT_TRUE(reg.setWStringList("ws", std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(reg.getWStringList(L"ws", {}), (std::vector<std::wstring>{L"p", L"q"}));
    // The entries "a" and "b" are no numbers, and reading them as floats throws like the single
    // getter does.
    EXPECT_THROW(reg.getFloatList("cl", {}), std::invalid_argument);
}

TEST_F(TrellumRegistryValues, NarrowBytesSurviveTheWideStore)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Bytes", true));
    // Bytes with the high bit set are used for the name as well as the text, so both have to pass
    // through the wide store and back unchanged.
    const std::string bytes = "\xE9t\xE9 \x80\xFF";
    ASSERT_TRUE(reg.setString(bytes, bytes));
    EXPECT_EQ(reg.getString(bytes, ""), bytes);
    const std::wstring wide = reg.getWString(bytes, "");
    ASSERT_EQ(wide.size(), bytes.size());
    // A narrow byte is stored by sign extension: 0xE9 becomes 0xFFE9. Narrowing takes the low byte
    // again, which is why the round trip works.
    EXPECT_EQ(wide[0], static_cast<wchar_t>(0xFFE9));
    // A wide text above 0xFF narrows to its low byte.
    ASSERT_TRUE(reg.setWString(L"euro", std::wstring(1, static_cast<wchar_t>(0x20AC))));
    EXPECT_EQ(reg.getString("euro", ""), "\xAC");
}

TEST_F(TrellumRegistryValues, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Case", true));
    ASSERT_TRUE(reg.setString("Name", "a"));
    // The second spelling meets the same value, so the text is replaced and no second entry
    // appears. The name keeps the spelling of the first call.
    ASSERT_TRUE(reg.setString("NAME", "b"));
    EXPECT_EQ(reg.getValueNames(), std::vector<std::string>{"Name"});
    EXPECT_EQ(reg.getString("name", ""), "b");
    EXPECT_TRUE(reg.valueExists(L"nAmE"));
    EXPECT_TRUE(reg.deleteValue("name"));
    EXPECT_FALSE(reg.valueExists("Name"));
    EXPECT_EQ(reg.getResult(), 2u);
    // Deleting twice reports 2 the second time, the same code that valueExists leaves for a
    // missing value.
    EXPECT_FALSE(reg.deleteValue("Name"));
    EXPECT_EQ(reg.getResult(), 2u);
}

TEST_F(TrellumRegistryValues, OtherTypesGiveTheDefault)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Types", true));
    platform::RegistryKey key;
    // Root 2 of the platform layer is the one that Registry::CurrentUser opens, so both handles
    // work on the same key. The numeric types below are written through this layer.
    ASSERT_EQ(platform::regOpenKey(platform::RegistryKey::root(2), L"Software\\Types", 0, key), 0u);
    const std::uint32_t dword = 7;
    ASSERT_EQ(platform::regSetValue(key, L"dw", platform::regtype::dword, &dword, 4), 0u);
    ASSERT_EQ(platform::regSetValue(key, L"bin", platform::regtype::binary, "\x01\x02", 2), 0u);
    ASSERT_TRUE(reg.setString("s", "text"));

    EXPECT_EQ(reg.getString("dw", "d"), "d");
    // A value that exists with another type gives the default and 1630. The code tells it apart
    // from a missing value, which gives 2.
    EXPECT_EQ(reg.getResult(), 1630u);
    EXPECT_EQ(reg.getInt("dw", 5), 5);
    EXPECT_EQ(reg.getWString(L"bin", L"w"), L"w");
    // Texts and lists are not converted into each other: a plain text read as a list gives the
    // default.
    EXPECT_EQ(reg.getStringList("s", {"l"}), std::vector<std::string>{"l"});
    // The map leaves out the number and the binary value, whereas getValueNames lists them. The
    // two results can differ in length.
    EXPECT_EQ(reg.getValues(), (std::map<std::string, std::string>{{"s", "text"}}));
    EXPECT_EQ(reg.getValueTexts(), std::vector<std::string>{"text"});
    EXPECT_EQ(reg.getValueNames(), (std::vector<std::string>{"dw", "bin", "s"}));
}

TEST_F(TrellumRegistryValues, LargeValuesReadBackWholeWithAnyStep)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Large", true));
    std::string big(1024 * 1024, 'v');
    // One differing letter away from the start makes a chunk that was repeated or put in the wrong
    // place visible; a text of equal letters would hide it.
    big[12345] = 'w';
    ASSERT_TRUE(reg.setString("big", big));
    std::vector<std::string> many;
    many.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        many.push_back(std::to_string(i % 10));
    ASSERT_TRUE(reg.setStringList("many", many));

    for (std::uint32_t step : {0u, 32u, 1048576u}) {
        SCOPED_TRACE(step);
        // Step 0 has to read the large values too, so no loop may depend on the step to make
        // progress. The largest step equals the cap.
        reg.setBufferStep(step);
        EXPECT_EQ(reg.getString("big", ""), big);
        EXPECT_EQ(reg.getStringList("many", {}), many);
    }
    reg.setBufferStep(0);
    const std::map<std::string, std::string> values = reg.getValues();
    EXPECT_EQ(values.at("big").size(), big.size());
    // The 100000 entries have one character each and are joined by 99999 separators: 199999, which
    // is twice the count minus one.
    EXPECT_EQ(values.at("many").size(), 2 * many.size() - 1);
}

TEST_F(TrellumRegistryValues, EverythingNeedsTheOpenKey)
{
    Registry reg(Registry::CurrentUser, kAccess);
    EXPECT_FALSE(reg.setString("a", "b"));
    EXPECT_EQ(reg.getResult(), 1609u);
    reg.open("Software/Test", true);
    // After close the object is back to having no key and an empty path, and each call below fails
    // or gives its default with 1609.
    reg.close();
    EXPECT_EQ(reg.getPath(false), "");
    EXPECT_FALSE(reg.valueExists("a"));
    EXPECT_EQ(reg.getResult(), 1609u);
    EXPECT_EQ(reg.getInt("a", 4), 4);
    EXPECT_EQ(reg.getWStringList(L"a", {L"z"}), std::vector<std::wstring>{L"z"});
    // Listings without a key are empty like those of an empty key; just the result code tells the
    // two apart.
    EXPECT_TRUE(reg.getKeys().empty());
    EXPECT_TRUE(reg.getValues().empty());
    EXPECT_EQ(reg.getResult(), 1609u);
    EXPECT_FALSE(reg.deleteValue("a"));
}

// --- Persistence and sharing --------------------------------------------------------

TEST_F(TrellumRegistryStore, ValuesPersistForNewObjectsAndOtherProcesses)
{
    {
        Registry reg(Registry::CurrentUser, kAccess);
        ASSERT_TRUE(reg.open("Software/Test", true));
        ASSERT_TRUE(reg.setString("Name", "abc"));
        ASSERT_TRUE(reg.setInt("n", 42));
    }
    Registry again(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(again.open("Software/Test", false));
    EXPECT_EQ(again.getString("Name", ""), "abc");

    // A second process shares no memory with this one, so what it reads must come from the files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Registry other(Registry::CurrentUser, kAccess);
        // The child answers through its exit code alone. The chain stops at the first step that
        // fails, and the last step writes a value for the parent to find.
        const bool ok = other.open("Software/Test", false) && other.getString("Name", "") == "abc" &&
                        other.getInt("n", 0) == 42 && other.setString("fromChild", "yes");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // The parent has to wait before it looks for the child's value, or it might read too early.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // This object was opened before the child wrote, and it still sees the value. An open key does
    // not keep a private copy of the store.
    EXPECT_EQ(again.getString("fromChild", ""), "yes");

    EXPECT_TRUE(fs::exists(userFile()));
    // The root file and the lock are the whole content, so no temporary file of a write may
    // remain. The folder given as HOME was never made.
    EXPECT_EQ(filesBelow(dir_ / "config"),
              (std::vector<std::string>{"Corvessa/registry/HKEY_CURRENT_USER.reg", "Corvessa/registry/registry.lock"}));
    EXPECT_FALSE(fs::exists(dir_ / "home"));
}

TEST_F(TrellumRegistryStore, TwoWritersAtOnceKeepEveryValue)
{
    // The key is made without opening it, so that both writers can open it without the create
    // flag.
    ASSERT_TRUE(Registry(Registry::CurrentUser, kAccess).create("Software/Shared", false));
    auto writer = [](const std::string& prefix) {
        // Each thread has its own object, and the store alone is shared. If the open fails the
        // thread just returns, which shows up later as missing values.
        Registry reg(Registry::CurrentUser, kAccess);
        if (!reg.open("Software/Shared", false))
            return;
        for (int i = 0; i < 40; ++i)
            reg.setInt(prefix + std::to_string(i), i);
    };
    std::thread first(writer, "a");
    std::thread second(writer, "b");
    first.join();
    second.join();

    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Shared", false));
    // Two threads with 40 values each make 80. Were a write to start from an old state of the
    // file, it would drop values of the other thread.
    EXPECT_EQ(reg.getValueNames().size(), 80u);
    EXPECT_EQ(reg.getInt("a39", -1), 39);
    EXPECT_EQ(reg.getInt("b0", -1), 0);
}

TEST_F(TrellumRegistryStore, KeyDeletedUnderAnOpenObject)
{
    Registry holder(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(holder.open("Software/Gone", true));
    Registry deleter(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(deleter.open("Software", false));
    // The path counts from the root although "Software" is open, so it is written out in full.
    ASSERT_TRUE(deleter.deleteKey("Software/Gone", false));
    EXPECT_FALSE(holder.setString("a", "b"));
    // The holder's key was deleted by another object. It learns of that with its next call as
    // 1018, for reads as well as writes, and can still be closed.
    EXPECT_EQ(holder.getResult(), 1018u);
    EXPECT_EQ(holder.getString("a", "d"), "d");
    EXPECT_EQ(holder.getResult(), 1018u);
    EXPECT_TRUE(holder.close());
}

TEST_F(TrellumRegistryStore, UnreadableStoreFileIsSetAsideBeforeTheFirstWrite)
{
    // One entry for each way in which a file can fail to be a registry text. Lengths are given
    // where a zero byte or an odd count matters; the first entry is the byte-order mark and half a
    // character.
    const std::vector<std::string> broken = {
        std::string("\xFF\xFE\x57", 3),                        // odd length
        "Windows Registry Editor Version 5.00\r\n",            // 8-bit with the wrong header
        utf16File("[HKEY_CURRENT_USER\\Software]\r\n"),        // no header
        utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"unterminated\r\n"),
        utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n"), // another root
        std::string("\x00\x01garbage\x7F\x80", 11),
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        // The store is emptied for each case. A copy set aside by the case before would otherwise
        // take the ".bad" name.
        fs::remove_all(store());
        fs::create_directories(store());
        writeBytes(userFile(), broken[i]);

        Registry reg(Registry::CurrentUser, kAccess);
        EXPECT_FALSE(reg.keyExists("Software"));
        EXPECT_EQ(readBytes(userFile()), broken[i]); // reading changes nothing
        ASSERT_TRUE(reg.open("Software/New", true));
        ASSERT_TRUE(reg.setString("v", "1"));
        // The unreadable bytes are kept unchanged under ".bad", and the write goes to a fresh
        // file.
        EXPECT_EQ(readBytes(store() / "HKEY_CURRENT_USER.reg.bad"), broken[i]);
        EXPECT_EQ(reg.getString("v", ""), "1");
    }
    // An older copy is kept, not replaced.
    writeBytes(userFile(), "junk");
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Again", true));
    ASSERT_TRUE(reg.setString("v", "2"));
    // The last case of the loop left a ".bad" file, so this copy gets the next free name, which
    // ends in 2.
    EXPECT_EQ(readBytes(store() / "HKEY_CURRENT_USER.reg.bad.2"), "junk");
}

// What a user or another program may leave in the place of a root file or of
// the store's folder. None is waited on, read past the bound or followed:
// the store reads as empty and says so once; a refused thing is never saved
// over, set aside nor written through, so a setter fails with 5; a regular
// file that holds no registry text (empty, cut off mid-line) is set aside by
// the first change, as any unreadable text is.
TEST_F(TrellumRegistryStore, WhatStandsInTheStoresPlaceIsNamedOnceAndNeverSavedOver)
{
    // The things that are put in place of a root file or of the folder. The rows below pair them
    // with the place and the reason expected in the message.
    enum class Put { Fifo, Socket, Folder, File, UserFileLink, UserFolderLink, ZeroLink, Sparse, Empty, CutMidLine };
    struct Row {
        const char* name;
        bool folder; // in the folder's place, else in the root file's
        Put put;
        const char* reason; // "" for a file set aside
    };
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n";
    // A valid registry text with a value "v". If a link to it were followed, the value or the key
    // would show up in the answers below.
    const std::string userText = utf16File(head + "[HKEY_CURRENT_USER\\Software]\r\n\"v\"=\"user\"\r\n");
    const std::vector<Row> rows = {
        {"file FIFO", false, Put::Fifo, "is not a regular file"},
        {"file socket", false, Put::Socket, "is not a regular file"},
        {"file folder", false, Put::Folder, "is not a regular file"},
        {"file link to a user's file", false, Put::UserFileLink, "is a symbolic link"},
        {"file link to /dev/zero", false, Put::ZeroLink, "is a symbolic link"},
        {"file sparse 2 GB", false, Put::Sparse, "is larger than 8388608 bytes"},
        {"file empty", false, Put::Empty, ""},
        {"file cut mid-line", false, Put::CutMidLine, ""},
        {"folder FIFO", true, Put::Fifo, "is not a folder"},
        {"folder socket", true, Put::Socket, "is not a folder"},
        {"folder file", true, Put::File, "is not a folder"},
        {"folder link to a user's file", true, Put::UserFileLink, "is a symbolic link"},
        {"folder link to a user's folder", true, Put::UserFolderLink, "is a symbolic link"},
    };
    // The link rows aim at the real device, so the test first makes sure that it is one, and
    // checks again after each row that it was not replaced.
    ASSERT_EQ(fs::symlink_status("/dev/zero").type(), fs::file_type::character);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        // Takes away refusals that earlier work may have left, so that the lists compared below
        // hold only those of this row.
        platform::takeRegistryRefusals();
        // A store of its own for each row: the refusals are named once per
        // process and path.
        const fs::path config = dir_ / ("row" + std::to_string(i));
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const fs::path folder = config / "Corvessa" / "registry";
        const fs::path file = folder / "HKEY_CURRENT_USER.reg";
        // The place to fill is either the folder or the file in it. Just its parent is created,
        // because the place itself has to be free.
        const fs::path at = row.folder ? folder : file;
        const fs::path user = dir_ / ("user" + std::to_string(i));
        fs::create_directories(at.parent_path());
        fs::create_directories(user);
        writeBytes(user / "precious.reg", userText);
        switch (row.put) {
        case Put::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
        case Put::Socket: {
            const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path must be shorter than the field, which leaves room for the closing zero that
            // the zero-initialised address already holds.
            ASSERT_LT(at.native().size(), sizeof address.sun_path);
            at.native().copy(address.sun_path, at.native().size());
            // Binding makes the socket file, and it stays on the disk after the descriptor is
            // closed.
            ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(sock);
            break;
        }
        case Put::Folder: fs::create_directory(at); break;
        case Put::File: writeBytes(at, userText); break;
        case Put::UserFileLink: fs::create_symlink(user / "precious.reg", at); break;
        case Put::UserFolderLink: fs::create_directory_symlink(user, at); break;
        case Put::ZeroLink: fs::create_symlink("/dev/zero", at); break;
        case Put::Sparse: {
            const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(fd, 0);
            // The file grows to 2147483648 bytes without writing any data, which is far above the
            // limit of 8388608 and needs hardly any disk space.
            ASSERT_EQ(::ftruncate(fd, off_t{1} << 31), 0);
            ::close(fd);
            break;
        }
        case Put::Empty: writeBytes(at, ""); break;
        // Nine bytes less end the text in the middle of a character: the cut falls within the "e"
        // of "user", so the length is odd and the closing quote is missing.
        case Put::CutMidLine: writeBytes(at, userText.substr(0, userText.size() - 9)); break;
        }
        // symlink_status looks at the thing itself and does not follow a link, so a link replaced
        // by a file would be noticed at the end.
        const fs::file_type type = fs::symlink_status(at).type();

        // The second round uses a new object on the same path, which shows that the message is not
        // repeated and that the outcome stays the same.
        for (int round = 0; round < 2; ++round) {
            Registry reg(Registry::CurrentUser, kAccess);
            const bool setAside = row.reason[0] == '\0';
            // Once set aside, the root holds what the first round wrote.
            EXPECT_EQ(reg.keyExists("Software"), setAside && round == 1);
            EXPECT_EQ(reg.getString("v", "none"), "none");
            // Creating a key is the first change. It succeeds where the old file may be set aside
            // and fails with 5 where the thing in place is refused.
            EXPECT_EQ(reg.open("Software/New", true), setAside);
            if (!setAside) {
                EXPECT_EQ(reg.getResult(), 5u);
            }
            // Taking the messages also empties the list, so the second round sees just what was
            // added since the first.
            const std::vector<std::string> named = platform::takeRegistryRefusals();
            if (round == 1) {
                EXPECT_EQ(named, std::vector<std::string>{}) << "named again";
            } else if (setAside) {
                // A file without registry text gets a message of its own, which says that a change
                // will set it aside.
                EXPECT_EQ(named, std::vector<std::string>{"Registry file \"" + file.string()
                                                          + "\" holds no registry text, using an empty registry until"
                                                            " a change sets the file aside!"});
            } else {
                // For a refused thing the message names the reason and the place, and its wording
                // differs between file and folder.
                EXPECT_EQ(named, std::vector<std::string>{(row.folder ? "Registry folder \"" : "Registry file \"")
                                                          + at.string() + "\" " + row.reason + ", using an empty"
                                                          + " registry and leaving " + (row.folder ? "it" : "the file")
                                                          + " as it is!"});
            }
        }
        // The refused thing stands as it was; nothing of the user's changed.
        if (row.reason[0] == '\0') {
            EXPECT_TRUE(fs::exists(folder / "HKEY_CURRENT_USER.reg.bad"));
        } else {
            EXPECT_EQ(fs::symlink_status(at).type(), type);
        }
        EXPECT_EQ(readBytes(user / "precious.reg"), userText);
        // Nothing may have been created in the user's folder either, which matters for the row
        // whose link leads there.
        EXPECT_EQ(filesBelow(user), std::vector<std::string>{"precious.reg"});
        EXPECT_EQ(fs::symlink_status("/dev/zero").type(), fs::file_type::character);
        if (row.put == Put::Sparse) {
            // The size is still 2^31 bytes, so the file was neither cut nor replaced.
            EXPECT_EQ(fs::file_size(at), std::uintmax_t{1} << 31);
        }
        if (row.put == Put::File) {
            EXPECT_EQ(readBytes(at), userText);
        }
    }
}

TEST_F(TrellumRegistryStore, OddKeyPathsStayInsideTheStore)
{
    struct Case {
        std::string path;
        bool stored;
    };
    // "Software" is the first segment and the loop adds 511 more, which makes 512, the deepest
    // path that is stored.
    std::string deepest = "Software";
    for (int level = 1; level < 512; ++level)
        deepest += "/k";
    // Characters with a meaning in file paths or in the file format are fine in key names, and
    // ".." is a name like others. A line break, an empty segment, a leading slash, a name of 256
    // characters and a 513th segment are refused, while 255 characters are taken.
    const std::vector<Case> cases = {
        {deepest, true},
        {deepest + "/k", false},  // 513 segments
        {"Software/\"quoted\"", true},
        {"Software/*", true},
        {"Software/../..", true},
        {"Software/.", true},
        {"Software/a]b[", true},
        {"Software/line\nbreak", false},
        {"Software//empty", false},
        {"/Software", false},
        {"Software/" + std::string(256, 'k'), false},
        {"Software/" + std::string(255, 'k'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Registry reg(Registry::CurrentUser, kAccess);
        EXPECT_EQ(reg.open(c.path, true), c.stored);
        if (c.stored) {
            EXPECT_TRUE(reg.setString("v", "x"));
            // A second object has to find the key by the same path. This shows that quotes and
            // brackets survive being written to the file and read again.
            Registry reader(Registry::CurrentUser, kAccess);
            EXPECT_TRUE(reader.openExisting(c.path));
            EXPECT_EQ(reader.getString("v", ""), "x");
        } else {
            // A path that breaks a rule fails with 161 before anything is stored.
            EXPECT_EQ(reg.getResult(), 161u);
        }
    }
    // The listing covers the whole temporary folder and not just the store, so a file made
    // elsewhere by a path such as "Software/../.." would be seen.
    EXPECT_EQ(filesBelow(dir_),
              (std::vector<std::string>{"config/Corvessa/registry/HKEY_CURRENT_USER.reg",
                                        "config/Corvessa/registry/registry.lock"}));
}

TEST_F(TrellumRegistryStore, UnwritableFolderFailsSettersWithFive)
{
    // Permission bits do not hold back root, so the writes below would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    {
        Registry reg(Registry::CurrentUser, kAccess);
        ASSERT_TRUE(reg.open("Software/Test", true));
        ASSERT_TRUE(reg.setString("kept", "yes"));
    }
    // Without the write permission no file can be created or replaced in the folder, though the
    // stored text can still be read.
    fs::permissions(store(), fs::perms::owner_read | fs::perms::owner_exec);
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true)); // exists, so nothing is written
    EXPECT_FALSE(reg.setString("new", "no"));
    EXPECT_EQ(reg.getResult(), 5u);
    // The failed write must not stay visible: the new value is missing, and the one stored earlier
    // is still there.
    EXPECT_EQ(reg.getString("new", "d"), "d");
    EXPECT_EQ(reg.getString("kept", ""), "yes");
    // The key does not exist yet, so this open has to write and fails. The open above needed no
    // write.
    EXPECT_FALSE(reg.open("Software/Fresh", true));
    EXPECT_EQ(reg.getResult(), 5u);
}

TEST_F(TrellumRegistryStore, FolderFollowsTheEnvironment)
{
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative XDG_CONFIG_HOME is ignored, and the store falls back to ".config" below HOME.
    EXPECT_EQ(platform::registryFolder(), (dir_ / "home" / ".config" / "Corvessa" / "registry").string());
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));
    EXPECT_TRUE(fs::exists(dir_ / "home" / ".config" / "Corvessa" / "registry" / "HKEY_CURRENT_USER.reg"));
    ::setenv("XDG_CONFIG_HOME", (dir_ / "other").c_str(), 1);
    // The variable changed while the process runs. The key made a moment ago is not found, so the
    // folder is looked up anew and not kept from the first use.
    EXPECT_FALSE(Registry(Registry::CurrentUser, kAccess).keyExists("Software/Test"));
}

// --- Key deletion ----------------------------------------------------------------------

TEST_F(TrellumRegistryKeys, DeletingAMissingKey)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));
    // The two modes differ for a missing key: the plain delete fails with 234, while the recursive
    // one succeeds because nothing is left to remove.
    EXPECT_FALSE(reg.deleteKey("Software/Missing", false));
    EXPECT_EQ(reg.getResult(), 234u);
    EXPECT_TRUE(reg.deleteKey("Software/Missing", true));
}

TEST_F(TrellumRegistryKeys, NonRecursiveDeleteKeepsAKeyWithSubKeys)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Tree/Leaf", true));
    EXPECT_FALSE(reg.deleteKey("Software/Tree", false));
    // A key with sub-keys gives the same 234 as a missing key, so the code alone does not say
    // which of the two it was.
    EXPECT_EQ(reg.getResult(), 234u);
    EXPECT_TRUE(reg.keyExists("Software/Tree/Leaf"));
}

TEST_F(TrellumRegistryKeys, RecursiveDeleteRemovesANestedTree)
{
    Registry reg(Registry::CurrentUser, kAccess);
    // The tree has branches of different depth, and "Software/Keep" stands beside it to show that
    // the deletion stays within its own tree.
    for (const char* path : {"Software/Tree/A/A1/A11", "Software/Tree/A/A2", "Software/Tree/B", "Software/Keep"})
        ASSERT_TRUE(reg.create(path, false));
    // The object sits on a key inside the tree it is about to delete. That does not stop the
    // deletion.
    ASSERT_TRUE(reg.open("Software/Tree/A", false));
    ASSERT_TRUE(reg.setString("v", "1"));
    EXPECT_TRUE(reg.deleteKey("Software/Tree", true));
    EXPECT_EQ(reg.getResult(), 0u);
    EXPECT_FALSE(reg.keyExists("Software/Tree"));
    EXPECT_TRUE(reg.keyExists("Software/Keep"));
    ASSERT_TRUE(reg.open("Software", false));
    EXPECT_EQ(reg.getKeys(), std::vector<std::string>{"Keep"});
}

TEST_F(TrellumRegistryKeys, DeletionNeedsAKeyARootAndAPath)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.create("Software/Test", false));
    // The key exists, but this object has none open, and that alone makes both modes fail with
    // 1609.
    EXPECT_FALSE(reg.deleteKey("Software/Test", false));
    EXPECT_EQ(reg.getResult(), 1609u);
    EXPECT_FALSE(reg.deleteKey("Software/Test", true));
    EXPECT_EQ(reg.getResult(), 1609u);
    EXPECT_TRUE(reg.keyExists("Software/Test"));

    // With a parent handle no key is needed, and the path is taken as it is.
    EXPECT_FALSE(reg.deleteKey(Registry::Handle(), "", true));
    EXPECT_EQ(reg.getResult(), 161u);
    // The path uses backslashes because this overload does not convert slashes.
    EXPECT_TRUE(reg.deleteKey(Registry::rootKey(Registry::CurrentUser), "Software\\Test", false));
    EXPECT_FALSE(reg.keyExists("Software/Test"));
    Registry nowhere(42, kAccess);
    // The empty handle and the unknown root 42 leave nothing to delete from, which gives 144. An
    // empty path, tried above, gives 161.
    EXPECT_FALSE(nowhere.deleteKey(Registry::Handle(), "Software", true));
    EXPECT_EQ(nowhere.getResult(), 144u);
}

TEST_F(TrellumRegistryKeys, EmptyPathDeletesTheStoredPath)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Self/Child", true));
    ASSERT_TRUE(reg.open("Software/Self", false));
    // An empty path stands for the path of the open key, so the object deletes its own key
    // together with the child.
    EXPECT_TRUE(reg.deleteKey("", true));
    EXPECT_FALSE(reg.keyExists("Software/Self"));
}

TEST_F(TrellumRegistryKeys, SubKeysAreListedSortedIgnoringCase)
{
    Registry reg(Registry::CurrentUser, kAccess);
    for (const char* name : {"Software/b", "Software/C", "Software/a", "Software/B2"})
        ASSERT_TRUE(reg.create(name, false));
    // Creating a key that is already there succeeds and keeps the first spelling, so the list
    // below shows "a".
    ASSERT_TRUE(reg.create("software/A", false)); // already there as "a"
    ASSERT_TRUE(reg.open("Software", false));
    // Compared without case, "b" comes before "B2" and both before "C". A comparison by character
    // codes would put the capitals first.
    EXPECT_EQ(reg.getKeys(), (std::vector<std::string>{"a", "b", "B2", "C"}));
}

// --- Export and import ----------------------------------------------------------------------

TEST_F(TrellumRegistryFiles, ExportThenImportRestoresEveryValueWithItsType)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test/Sub", true));
    // The sub-key gets its value first, and the object then moves up to the parent. The export has
    // to include both levels.
    ASSERT_TRUE(reg.setString("s", "sub"));
    ASSERT_TRUE(reg.open("Software/Test", false));
    ASSERT_TRUE(reg.setString("Name", "abc"));
    // A quote and a backslash appear in the name as well as in the text, because both are escaped
    // in the file.
    ASSERT_TRUE(reg.setString("quote\"back\\slash", "va\"l\\ue"));
    // The empty name is the default value of a key, which the file writes as "@".
    ASSERT_TRUE(reg.setString(L"", L"default"));
    // The line break would cut a quoted text in two, so this value checks that such a text
    // survives the line-based format.
    ASSERT_TRUE(reg.setString("lines", "one\r\ntwo"));
    ASSERT_TRUE(reg.setStringList("l", {"a", "b"}));
    platform::RegistryKey key;
    ASSERT_EQ(platform::regOpenKey(platform::RegistryKey::root(2), L"Software\\Test", 0, key), 0u);
    const std::uint32_t dword = 0x12AB;
    ASSERT_EQ(platform::regSetValue(key, L"dw", platform::regtype::dword, &dword, 4), 0u);
    const std::string blob(100, '\x5A');
    ASSERT_EQ(platform::regSetValue(key, L"bin", platform::regtype::binary, blob.data(), 100), 0u);
    // The eight characters are stored as raw bytes, and in the file they appear as the hex pairs
    // 31 to 38.
    ASSERT_EQ(platform::regSetValue(key, L"q", platform::regtype::qword, "12345678", 8), 0u);

    const std::string file = (dir_ / "test.reg").string();
    ASSERT_TRUE(reg.exportKey(file, "Software/Test"));
    EXPECT_EQ(reg.getResult(), 0u);
    const std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    const std::string text = asciiOf(bytes);
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test]\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("\"Name\"=\"abc\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"quote\\\"back\\\\slash\"=\"va\\\"l\\\\ue\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("@=\"default\"\r\n"), std::string::npos);
    // The number 0x12AB is written with eight lower-case digits: 000012ab.
    EXPECT_NE(text.find("\"dw\"=dword:000012ab\r\n"), std::string::npos);
    // Each character takes two bytes: 61,00 for "a" and 00,00 for its end, the same for "b", then
    // 00,00 to end the list. That makes ten bytes.
    EXPECT_NE(text.find("\"l\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"q\"=hex(b):31,32,33,34,35,36,37,38\r\n"), std::string::npos);
    // Just the start of the 100 bytes is compared here; the full content is checked after the
    // import.
    EXPECT_NE(text.find("\"bin\"=hex:5a,5a,"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test\\Sub]\r\n\"s\"=\"sub\"\r\n"), std::string::npos);

    // The key is deleted before the import, so each value found afterwards must have come from the
    // file.
    ASSERT_TRUE(reg.deleteKey("Software/Test", true));
    EXPECT_FALSE(reg.keyExists("Software/Test"));
    ASSERT_TRUE(reg.importFile(file));
    EXPECT_EQ(reg.getResult(), 0u);

    ASSERT_TRUE(reg.open("Software/Test", false));
    EXPECT_EQ(reg.getString("Name", ""), "abc");
    EXPECT_EQ(reg.getString("quote\"back\\slash", ""), "va\"l\\ue");
    EXPECT_EQ(reg.getString("", ""), "default");
    EXPECT_EQ(reg.getString("lines", ""), "one\r\ntwo");
    EXPECT_EQ(reg.getStringList("l", {}), (std::vector<std::string>{"a", "b"}));
    // The key is opened again because the old handle belongs to the key that was deleted.
    ASSERT_EQ(platform::regOpenKey(platform::RegistryKey::root(2), L"Software\\Test", 0, key), 0u);
    std::uint32_t type = 0;
    std::uint32_t readBack = 0;
    std::uint32_t size = 4;
    EXPECT_EQ(platform::regGetValue(key, L"dw", platform::regfilter::dword, &type, &readBack, &size), 0u);
    EXPECT_EQ(readBack, dword);
    std::string blobBack(100, '\0');
    // The call takes the room in the buffer through size and may change it, so size is set again
    // before each read.
    size = 100;
    EXPECT_EQ(platform::regGetValue(key, L"bin", platform::regfilter::any, &type, blobBack.data(), &size), 0u);
    EXPECT_EQ(type, platform::regtype::binary);
    EXPECT_EQ(blobBack, blob);
    std::string qwordBack(8, '\0');
    size = 8;
    EXPECT_EQ(platform::regGetValue(key, L"q", platform::regfilter::any, &type, qwordBack.data(), &size), 0u);
    EXPECT_EQ(type, platform::regtype::qword);
    EXPECT_EQ(qwordBack, "12345678");
    // The order of the values is kept through export and import, the default value with its empty
    // name included.
    EXPECT_EQ(reg.getValueNames(),
              (std::vector<std::string>{"Name", "quote\"back\\slash", "", "lines", "l", "dw", "bin", "q"}));
    ASSERT_TRUE(reg.open("Software/Test/Sub", false));
    EXPECT_EQ(reg.getString("s", ""), "sub");
}

TEST_F(TrellumRegistryFiles, ExportFailures)
{
    Registry local(Registry::CurrentUserLocalSettings, kAccess);
    // Keys can be made under this root, but an export of it is refused with 1010 and writes no
    // file.
    ASSERT_TRUE(local.open("Software/Test", true));
    EXPECT_FALSE(local.exportKey((dir_ / "local.reg").string(), "Software/Test"));
    EXPECT_EQ(local.getResult(), 1010u);
    EXPECT_FALSE(fs::exists(dir_ / "local.reg"));

    Registry reg(Registry::CurrentUser, kAccess);
    // An empty path means the open key, and none is open yet, hence 1609. A key that does not
    // exist gives 1627.
    EXPECT_FALSE(reg.exportKey((dir_ / "none.reg").string(), ""));
    EXPECT_EQ(reg.getResult(), 1609u);
    EXPECT_FALSE(reg.exportKey((dir_ / "none.reg").string(), "Software/Missing"));
    EXPECT_EQ(reg.getResult(), 1627u);
    ASSERT_TRUE(reg.open("Software/Test", true));
    // The folder for the file is missing, and the export does not create it.
    EXPECT_FALSE(reg.exportKey((dir_ / "no" / "folder.reg").string(), ""));
    EXPECT_EQ(reg.getResult(), 1627u);
    // The same empty path works now that a key is open, and the file holds that key under its full
    // name.
    EXPECT_TRUE(reg.exportKey(dir_.wstring() + L"/open.reg", L""));
    EXPECT_NE(asciiOf(readBytes(dir_ / "open.reg")).find("[HKEY_CURRENT_USER\\Software\\Test]"), std::string::npos);
}

TEST_F(TrellumRegistryFiles, BadImportFilesChangeNothing)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));
    ASSERT_TRUE(reg.setString("keep", "me"));
    // The bytes of the root file serve as reference. Comparing them shows even a change that no
    // getter would reveal.
    const std::string before = readBytes(userFile());

    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n";
    // This valid block changes "keep" and stands before the faulty line in most cases. An import
    // that applied lines as it read them would leave the change behind.
    const std::string good = "[HKEY_CURRENT_USER\\Software\\Test]\r\n\"keep\"=\"changed\"\r\n";
    const std::vector<std::pair<const char*, std::string>> files = {
        {"no header", utf16File(good)},
        {"unknown root", utf16File(head + good + "[HKEY_NOWHERE\\X]\r\n")},
        {"bad hex", utf16File(head + good + "\"h\"=hex:0g,00\r\n")},
        {"long hex byte", utf16File(head + good + "\"h\"=hex:123\r\n")},
        {"unterminated quote", utf16File(head + good + "\"u\"=\"open\r\n")},
        {"odd string bytes", utf16File(head + good + "\"m\"=hex(7):61,00,00\r\n")},
        {"continuation at the end", utf16File(head + good + "\"h\"=hex:01,\\\r\n")},
        {"value before a key", utf16File(head + "\"v\"=\"x\"\r\n" + good)},
        {"odd file length", utf16File(head + good) + "x"},
        {"bad dword", utf16File(head + good + "\"d\"=dword:123456789\r\n")},
        {"empty segment", utf16File(head + "[HKEY_CURRENT_USER\\Software\\\\X]\r\n")},
        {"garbage", std::string("\x01\x02\x03garbage", 10)},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        writeBytes(dir_ / "bad.reg", bytes);
        // The whole file has to be read and accepted before the first change is stored, so each
        // case leaves the store as it was.
        EXPECT_FALSE(reg.importFile((dir_ / "bad.reg").string()));
        EXPECT_EQ(reg.getResult(), 1627u);
        EXPECT_EQ(readBytes(userFile()), before);
    }
    EXPECT_FALSE(reg.importFile((dir_ / "missing.reg").string()));
    EXPECT_EQ(reg.getResult(), 1627u);
    // The platform layer tells a missing file apart with 2, where the registry object reports 1627
    // for any failed import in this test.
    EXPECT_EQ(platform::regImportFile((dir_ / "missing.reg").string()), 2u);
    // A FIFO, an endless device or a file over the bound is neither waited
    // on nor read.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.reg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.reg");
    // The text at the start is valid and semicolons begin a comment, so the size is what gets this
    // file refused: the padding alone reaches the limit, and the text goes beyond it.
    writeBytes(dir_ / "large.reg", utf16File(head + good) + std::string(platform::kRegistryFileMaxBytes, ';'));
    for (const char* name : {"fifo.reg", "zero.reg", "large.reg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(reg.importFile((dir_ / name).string()));
        // The refused files give 5 from the platform layer. Opening the FIFO in the usual way
        // would block, as nothing writes to it.
        EXPECT_EQ(platform::regImportFile((dir_ / name).string()), 5u);
        EXPECT_EQ(readBytes(userFile()), before);
    }
    EXPECT_EQ(reg.getString("keep", ""), "me");
}

TEST_F(TrellumRegistryFiles, ImportTakesKeysUpTo512SegmentsDeep)
{
    Registry reg(Registry::CurrentUser, kAccess);
    ASSERT_TRUE(reg.open("Software/Test", true));
    ASSERT_TRUE(reg.setString("keep", "me"));
    const std::string before = readBytes(userFile());
    // "Deep" counts as the first level, so the loop adds one segment fewer than asked: 512 levels
    // are "Deep" and 511 times "k".
    const auto deepFile = [](int levels) {
        std::string key = "[HKEY_CURRENT_USER\\Deep";
        for (int level = 1; level < levels; ++level)
            key += "\\k";
        return utf16File("Windows Registry Editor Version 5.00\r\n\r\n" + key + "]\r\n\"v\"=\"x\"\r\n");
    };

    writeBytes(dir_ / "deep.reg", deepFile(513));
    // One segment more than the limit refuses the whole file, the same limit that open applies to
    // its paths.
    EXPECT_FALSE(reg.importFile((dir_ / "deep.reg").string()));
    EXPECT_EQ(readBytes(userFile()), before);

    writeBytes(dir_ / "deep.reg", deepFile(512));
    ASSERT_TRUE(reg.importFile((dir_ / "deep.reg").string()));
    // What was imported is exported, imported and exported again. Equal files show that the
    // deepest key passes both ways without loss.
    ASSERT_TRUE(reg.exportKey((dir_ / "first.reg").string(), "Deep"));
    ASSERT_TRUE(reg.importFile((dir_ / "first.reg").string()));
    ASSERT_TRUE(reg.exportKey((dir_ / "second.reg").string(), "Deep"));
    EXPECT_EQ(readBytes(dir_ / "second.reg"), readBytes(dir_ / "first.reg"));
    // The header takes 82 bytes with its mark, so offset 80 is the line feed just before the key
    // line. That line has 1046 characters, so the 2000 bytes, or 1000 characters, end inside it
    // and compare the key path alone.
    EXPECT_NE(readBytes(dir_ / "first.reg").find(readBytes(dir_ / "deep.reg").substr(80, 2000)), std::string::npos);
    EXPECT_EQ(reg.getString("keep", ""), "me");
}

TEST_F(TrellumRegistryFiles, ImportReadsDeletionsContinuationsAndOldFiles)
{
    Registry reg(Registry::CurrentUser, kAccess);
    // The child lets the deletion below prove that it removes a key with all that is under it, not
    // just an empty key.
    ASSERT_TRUE(reg.open("Software/Old/Child", true));
    ASSERT_TRUE(reg.open("Software/Test", true));
    ASSERT_TRUE(reg.setString("drop", "x"));
    ASSERT_TRUE(reg.setString("stay", "y"));

    // A minus before the root deletes the key, and a minus as value deletes the value. The
    // backslash joins the next line, so the bytes 61,00,62,00,00,00 and 63,00,00,00,00,00 form one
    // list: "ab" and "c".
    const std::string unicode = utf16File("Windows Registry Editor Version 5.00\r\n\r\n"
                                          "; a comment\r\n"
                                          "[-HKEY_CURRENT_USER\\Software\\Old]\r\n\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
                                          "\"drop\"=-\r\n"
                                          "\"list\"=hex(7):61,00,62,00,00,00,\\\r\n"
                                          "  63,00,00,00,00,00\r\n");
    writeBytes(dir_ / "u.reg", unicode);
    ASSERT_TRUE(reg.importFile((dir_ / "u.reg").string()));
    EXPECT_FALSE(reg.keyExists("Software/Old"));
    EXPECT_FALSE(reg.valueExists("drop"));
    // The file does not mention this value, and an import merges into the key without clearing it
    // first.
    EXPECT_EQ(reg.getString("stay", ""), "y");
    EXPECT_EQ(reg.getStringList("list", {}), (std::vector<std::string>{"ab", "c"}));

    // 8-bit files: texts and string data are bytes.
    const std::string old = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Eight]\n\"t\"=\"\xE9t\xE9\"\n"
                            "\"m\"=hex(7):78,00,79,00,00\n";
    writeBytes(dir_ / "old.reg", old);
    ASSERT_TRUE(reg.importFile(dir_.wstring() + L"/old.reg"));
    ASSERT_TRUE(reg.open("Software/Eight", false));
    // The byte 0xE9 comes back as the same byte, so the text of an old file follows the same
    // widening as a text set by narrow calls.
    EXPECT_EQ(reg.getString("t", ""), "\xE9t\xE9");
    // In the old format a character is one byte: 78,00 is "x", 79,00 is "y" and the last 00 ends
    // the list. Read as pairs, these five bytes would not even come out evenly.
    EXPECT_EQ(reg.getStringList("m", {}), (std::vector<std::string>{"x", "y"}));
}
