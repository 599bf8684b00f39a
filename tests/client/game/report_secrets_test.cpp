// No password of the configuration leaves the machine with a report or
// reaches one of its traces: with every log channel at "All" to console and
// file and the HTTP trace on, a whole report (subject, body, post to a fake
// endpoint, local copy) shows the passwords nowhere, and the endpoint's token
// only in the request line the endpoint receives.

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/property_registry.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/report.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"
#include "trellum/http.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

using namespace CVAClient;

namespace {

// The test searches for these texts literally, so each has to be one that no other part of a
// report, log or trace contains by chance.
const char* const secretAccountPassword = "p4ss!word";
const char* const secretCharacterPassword = "s3cret";
const char* const secretReportToken = "tok_test_123";

// Every logging setting, client.console and the passwords back at their
// defaults; the character gone.
void resetSecretsSettings()
{
    // Goes by group and name, so a setting added to the logging group is reset as well without a
    // change here.
    for (ConfigurationProperty* property : Configurator::properties()) {
        if (property->getGroup() == "logging" || (property->getGroup() == "client" && property->getName() == "console"))
            property->fromString(Configurator::defaultText(*property));
    }
    Settings::account::password.set("");
    // The loop walks a copy of the table, because removeCharacter changes the table itself and
    // would pull the entries out from under the iteration.
    for (const auto& entry : std::map<std::string, Configurator::PropertyList>(Configurator::characterTable()))
        Configurator::removeCharacter(entry.first);
}

// Gives each test a data folder of its own and default settings. Log, settings, services and the
// HTTP trace stream are shared by the whole process, so TearDown puts them back, also after an
// ASSERT that ended the test early.
class ReportSecrets : public testing::Test {
protected:
    void SetUp() override
    {
        Log::resetForTesting();
        resetSecretsSettings();
        setWorkingDirectories(folder_.path(), folder_.path());
        // The local copy of the report goes to Data/Report.txt below this folder, and the test
        // expects that write to succeed.
        std::filesystem::create_directory(folder_ / "Data");
    }
    void TearDown() override
    {
        // After an early end the stream may still point to the test's trace file.
        HttpRequest::debugStream = stderr;
        Log::resetForTesting();
        resetSecretsSettings();
        // The file goes before the reload. In the other order the services would read the fake
        // server's address and token again and keep them for later tests.
        std::filesystem::remove(folder_ / "Services.ini");
        Services::reload();
    }

    // Destroyed with the fixture, after TearDown, which still needs the path.
    testsupport::TempFolder folder_{"report_secrets_test"};
};

// Joins the files in whatever order the directory gives them, which is enough for a text search. A
// folder that does not exist gives an empty string, so a caller has to check for a known line
// before it trusts that something is absent.
std::string allLogFiles(const std::string& folder)
{
    std::string all;
    if (!std::filesystem::is_directory(folder))
        return all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all += testsupport::readBytes(entry.path().string());
    return all;
}

} // namespace

TEST_F(ReportSecrets, NoPasswordInBodyFileLogConsoleOrTrace)
{
    Settings::account::password.set(secretAccountPassword);
    ASSERT_TRUE(Configurator::addCharacter("Bob", secretCharacterPassword));

    testsupport::SettableReply reply;
    testsupport::ScriptedReply answer;
    // The endpoint answers with the bare number, and postReport is expected to return it as the
    // ticket.
    answer.body = "17";
    reply.set(answer);
    testsupport::FakeHttpServer server(reply.handler());
    std::ofstream(folder_ / "Services.ini") << "[report]\nurl = " << server.url("/forum/misc.php")
                                            << "\ntoken = " << secretReportToken << "\n";
    Services::reload();

    // Everything on, at every level, to the console and the day's file.
    namespace logging = Settings::logging;
    logging::fileLogging.set(true);
    logging::logLevel.set("All");
    logging::logToConsole.set(true);
    logging::logDoProfiler.set(true);
    logging::logDoBenchmark.set(true);
    Settings::client::console.set(true);
    for (ConfigurationProperty* property : Configurator::properties()) {
        const std::string name = property->getName();
        if (property->getGroup() != "logging")
            continue;
        // The size check keeps name.size() - 7 from wrapping around on short names. It also passes
        // over a name that is nothing but the suffix: "Console" has 7 characters and is not more
        // than 7.
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "Console") == 0)
            property->fromString("true");
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "File") == 0)
            property->fromString("true");
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "Level") == 0)
            property->fromString("All");
    }
    // Comes after the last setting, so that the log starts with all of them in force.
    Log::configure();
    ASSERT_TRUE(Log::initialize());
    const std::string tracePath = folder_ / "http.trace";
    std::FILE* trace = std::fopen(tracePath.c_str(), "wb");
    ASSERT_NE(trace, nullptr);
    HttpRequest::debugStream = trace;

    // The capture starts before the first report call, so console output of the subject, body,
    // post and file steps all lands in it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string subject = makeReportSubject(0, "Tester", "Game crashes");
    const std::string body = makeReportBody(0, "Tester", "Game crashes");
    // A known line for the log. Finding it in the files later shows that the search for secrets
    // did not run over empty logs.
    logClientInfoText("Report: " + subject);
    const std::int32_t ticket = postReport(nullptr, subject, body);
    const bool written = writeReportFile(subject, body);
    std::cout.flush();
    const std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // The stream is switched back before the file is closed, so that no request can write to a
    // closed FILE. The log is shut down before its files are read.
    HttpRequest::debugStream = stderr;
    std::fclose(trace);
    Log::shutdown();

    EXPECT_EQ(ticket, 17);
    ASSERT_TRUE(written);
    // The configuration went in, masked.
    EXPECT_NE(body.find("\"password\":\"***\""), std::string::npos);
    // The character's group is in the body, so its password had the chance to leak; without this
    // the search below would prove little.
    EXPECT_NE(body.find("\"character.Bob\""), std::string::npos);
    const std::string logs = allLogFiles(folder_ / "Log");
    EXPECT_NE(logs.find("Report: [Bug] Tester: Game crashes"), std::string::npos); // the file logging works

    const auto requests = server.requests();
    // An ASSERT, because requests[0] is read from here on.
    ASSERT_EQ(requests.size(), 1u);
    const std::map<std::string, std::string> places = {
        {"body", body},
        {"report file", testsupport::readBytes(folder_ / "Data/Report.txt")},
        {"log files", logs},
        {"console", console},
        {"trace", testsupport::readBytes(tracePath)},
        {"request body", requests[0].body},
    };
    for (const auto& [place, content] : places) {
        for (const char* secret : {secretAccountPassword, secretCharacterPassword, secretReportToken})
            EXPECT_EQ(content.find(secret), std::string::npos) << secret << " in the " << place;
    }
    for (const auto& header : requests[0].headers)
        EXPECT_EQ(header.second.find(secretReportToken), std::string::npos) << header.first;
    // The token did reach the endpoint. That gives its absence from the other places a meaning: it
    // was in use and still not shown.
    EXPECT_NE(requests[0].target.find(std::string("token=") + secretReportToken), std::string::npos);
    EXPECT_EQ(requests[0].target.find(secretAccountPassword), std::string::npos);
    EXPECT_EQ(requests[0].target.find(secretCharacterPassword), std::string::npos);
}
