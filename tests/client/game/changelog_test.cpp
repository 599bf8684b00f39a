/*
 * Tests the client's and the server's change log texts and the check for a new client version. The
 * client tests write a Changelog.xml into a temporary working folder and compare the indented text
 * made from it. The server tests point Services.ini at a local HTTP server, reload the services
 * and compare what the fetch returns for a scripted reply. The working folder, the service
 * settings, the version pointer and the last seen version are shared by the whole process, so the
 * order of writing, reloading and restoring matters.
 */
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/runtime/services.h"
#include "client/stretch/changelog.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::ScriptedReply;

class ClientChangelog : public ::testing::Test {
protected:
    ClientChangelog() { setCurrentWorkingDirectory(folder_.path()); }
    // This body runs before folder_ is destroyed, so the process has already left the temporary
    // folder when it goes.
    ~ClientChangelog() override { setCurrentWorkingDirectory("."); }

    // Overwrites the previous file, so one test can try several inputs in turn.
    std::string from(const std::string& bytes)
    {
        testsupport::writeBytes(folder_ / "Changelog.xml", bytes);
        return CVAClient::buildClientChangelog();
    }

    testsupport::TempFolder folder_{"changelog"};
};

TEST_F(ClientChangelog, PatchesBecomeIndentedLines)
{
    const std::string xml = R"(<?xml version="1.0"?>
<patches>
  <patch version="1.2">
    <launcher><item>Faster list</item></launcher>
    <client version="0.5.35"><change>Fixed chat</change><change><![CDATA[New <b>font</b>]]></change><change/>direct</client>
    <custom title="Server moved"/>
    <client><change>ignored</change></client>
  </patch>
  <patch>
    <updater version=""/>
  </patch>
  <!-- a comment -->
  stray
</patches>
)";
    // The output order is fixed as client, custom, launcher, although the launcher comes first in
    // the input. The second client element is dropped, an empty change still gives a "- " line,
    // and bare text counts as a change. A missing version leaves out the colon, while an empty one
    // keeps it, as in "Updater: ". The comment and the stray text together add one bare "+ Patch".
    EXPECT_EQ(from(xml), "+ Patch: 1.2\n  + Client: 0.5.35\n    - Fixed chat\n    - New <b>font</b>\n    - \n    - direct\n"
                         "  - Server moved\n  + Launcher\n    - Faster list\n\n+ Patch\n  + Updater: \n\n+ Patch\n\n");
}

TEST_F(ClientChangelog, UnreadableOrForeignFilesGiveNothing)
{
    EXPECT_EQ(CVAClient::buildClientChangelog(), ""); // no file
    for (const char* bytes : {"<patches><patch>", "<changes/>", ""})
        EXPECT_EQ(from(bytes), "") << bytes;
    // The last input left a file of this name, which must go before a folder can take its place.
    // The folder exists but can't be read as a file.
    std::filesystem::remove(folder_ / "Changelog.xml");
    std::filesystem::create_directory(folder_ / "Changelog.xml");
    EXPECT_EQ(CVAClient::buildClientChangelog(), "");
}

TEST_F(ClientChangelog, OtherEncodingsComeOutAsUtf8)
{
    const std::string expected = "+ Patch: 2\n  + Client\n    - caf\xC3\xA9\n\n";
    EXPECT_EQ(from("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                   "<patches><patch version=\"2\"><client><c>caf\xE9</c></client></patch></patches>"),
              expected);
    const std::string text = "<patches><patch version=\"2\"><client><c>caf\xE9</c></client></patch></patches>";
    // FF FE is the byte order mark of little-endian UTF-16. This text has no XML declaration, so
    // the mark is what tells the encoding.
    std::string utf16 = "\xFF\xFE";
    for (char c : text) {
        // The text is Latin-1, whose codes equal the first 256 of Unicode, so a zero high byte
        // after each character is enough: E9 becomes E9 00.
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    EXPECT_EQ(from(utf16), expected);
}

TEST_F(ClientChangelog, DeepNestingIsNoCrash)
{
    // Ten thousand open elements could exhaust the stack of a reader that recurses without a
    // limit. Nothing is closed, so the text is also malformed and the result is empty.
    std::string xml = "<patches><patch><client>";
    for (int i = 0; i < 10000; ++i)
        xml += "<a>";
    EXPECT_EQ(from(xml), "");
}

// A program folder whose Services.ini points at a fake web API.
class ServerChangelog : public ::testing::Test {
protected:
    ServerChangelog()
        : server_(reply_.handler())
    {
        setWorkingDirectories(folder_.path(), folder_.path());
        testsupport::writeBytes(folder_ / "Services.ini",
                                "[api]\nurl=" + server_.url("/") + "\ntoken=cva_secret\n");
        // The settings have to be read again after the file is written, or the fetch would still
        // use the earlier address.
        CVAClient::Services::reload();
    }
    ~ServerChangelog() override
    {
        server_.stop();
        CVAClient::Services::reload();
    }
    void answer(ScriptedReply reply) { reply_.set(std::move(reply)); }

    testsupport::TempFolder folder_{"server_changelog"};
    // Must stay declared before server_, whose constructor takes its handler; members are built in
    // the order of declaration.
    testsupport::SettableReply reply_;
    testsupport::FakeHttpServer server_;
};

TEST_F(ServerChangelog, RepliesAndTheirTexts)
{
    struct Row {
        int status;
        std::string body;
        std::string expected;
    };
    // A 200 reply is passed through unchanged, line ends included. For another status the body is
    // dropped and only the code is shown.
    const Row rows[] = {
        {200, "Server v2\r\nfix", "Server v2\r\nfix"},
        {200, "", ""},
        {404, "missing", "??? (HTTP Response Code: 404)"},
        {500, "broken", "??? (HTTP Response Code: 500)"},
    };
    for (const Row& row : rows) {
        ScriptedReply reply;
        reply.status = row.status;
        reply.body = row.body;
        answer(reply);
        EXPECT_EQ(CVAClient::fetchServerChangelog(), row.expected) << row.status;
    }
    const auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().target, "/?GetServerChangelog");
}

TEST_F(ServerChangelog, ALongBodyIsCutAtOneMebibyte)
{
    ScriptedReply reply;
    reply.body.resize(2 * 1048576);
    // The repeating alphabet exposes a shifted or repeated block: 1048576 leaves 22 when divided
    // by 26, so the second mebibyte starts with 'w', not 'a'.
    for (std::size_t i = 0; i < reply.body.size(); ++i)
        reply.body[i] = static_cast<char>('a' + i % 26);
    answer(reply);
    EXPECT_EQ(CVAClient::fetchServerChangelog(), reply.body.substr(0, 1048576));
}

// No reply at all within the limits is status 0: a server that keeps
// silent, and one that cannot be reached.
TEST_F(ServerChangelog, NoReplyIsStatusZero)
{
    ScriptedReply reply;
    // Has to be longer than the client is willing to wait, or the reply would arrive as a normal
    // 200.
    reply.silence = std::chrono::milliseconds(3000);
    answer(reply);
    EXPECT_EQ(CVAClient::fetchServerChangelog(), "??? (HTTP Response Code: 0)");

    testsupport::writeBytes(folder_ / "Services.ini",
                            "[api]\nurl=http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/\n");
    CVAClient::Services::reload();
    EXPECT_EQ(CVAClient::fetchServerChangelog(), "??? (HTTP Response Code: 0)");
}

// The check stores the number it has just seen, so asking again gives false. It looks for a
// different number, not a higher one: -1 after 14 is new.
TEST(NewClientVersion, TrueOnceForEachNewUpdateNumber)
{
    CVAClient::ClientVersion* saved = CVAClient::clientVersion;
    CVAClient::ClientVersion version;
    auto& last = CVAClient::Settings::client::lastVersion;
    const auto savedLast = last.get();

    // Without version data the answer is false and the stored number stays untouched.
    CVAClient::clientVersion = nullptr;
    last.set(0);
    EXPECT_FALSE(CVAClient::isNewClientVersion());
    EXPECT_EQ(last.get(), 0);

    CVAClient::clientVersion = &version;
    version.update = 13;
    EXPECT_TRUE(CVAClient::isNewClientVersion());
    EXPECT_EQ(last.get(), 13);
    EXPECT_FALSE(CVAClient::isNewClientVersion());
    version.update = 14;
    EXPECT_TRUE(CVAClient::isNewClientVersion());
    EXPECT_FALSE(CVAClient::isNewClientVersion());
    // No readable version file: -1 is a number like any other, new once.
    version.update = -1;
    EXPECT_TRUE(CVAClient::isNewClientVersion());
    EXPECT_EQ(last.get(), -1);
    EXPECT_FALSE(CVAClient::isNewClientVersion());

    last.set(savedLast);
    // The pointer refers to a local object until here, so it must be put back before the test
    // returns.
    CVAClient::clientVersion = saved;
}

} // namespace
