#pragma once
// What the asset tests share: a program folder P and a data folder D in a
// temporary folder, the asset channel's lines and the load callbacks written
// into one journal, a recorder for fatal errors, and the provider and the log
// channels reset after each test.

#include "client/asset/asset.h"
#include "client/asset/asset_provider.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"
#include "trellum/logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace assettest {

// How many asset fixtures this process has set up; the numbering test needs
// to be the first.
inline int fixturesSetUp = 0;

struct Line {
    Trellum::Logger::Level level;
    std::string text;
};

// Writes every record into the journal as "log:<text>" and keeps the levels.
class JournalHandler : public Trellum::Logger::Handler {
public:
    explicit JournalHandler(std::vector<std::string>& journal, std::vector<Line>& lines)
        : journal_(journal), lines_(lines)
    {
    }
    bool publish(const Trellum::Logger::Record& record) override
    {
        journal_.push_back("log:" + record.getMessage());
        lines_.push_back({record.getLevel(), record.getMessage()});
        return true;
    }

private:
    std::vector<std::string>& journal_;
    std::vector<Line>& lines_;
};

struct FatalCall {
    std::string message;
    std::string source;
    bool retry;
};

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ++fixturesSetUp;
        std::filesystem::create_directories(program_);
        std::filesystem::create_directories(data_);
        setWorkingDirectories(program_, data_);
        CVAClient::Log::resetForTesting();
        CVAClient::Settings::client::modding.set(true);
        CVAClient::Settings::client::assetLazyLoad.set(false);
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool retry) {
            fatalCalls.push_back({message, source, retry});
        });
        Trellum::Logger* logger = CVAClient::Log::assetLogger();
        ASSERT_NE(logger, nullptr);
        logger->addHandler("journal", &handler_);
        logger->setMaxLevel(Trellum::Logger::Debug);
    }

    void TearDown() override
    {
        CVAClient::AssetProvider::destroy();
        CVAClient::Log::resetForTesting();
        CVAClient::setFatalErrorHandler({});
    }

    // A file below P or D, with its folders; the content defaults to bytes no
    // decoder takes.
    static void put(const std::string& path, const std::string& content = "not a picture or a sound")
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testsupport::writeBytes(path, content);
    }

    // Callbacks that write "begin", "end", "failed", "succeeded" into the
    // journal, with "#<key>" when the context is a key.
    CVAClient::Asset::Callback record(const std::string& word)
    {
        return [this, word](CVAClient::Asset*, void* context) {
            journal.push_back(context == nullptr ? word
                                                 : word + "#" + std::to_string(*static_cast<std::uint32_t*>(context)));
        };
    }
    void recordAll(CVAClient::Asset* asset)
    {
        asset->setOnLoadBegin(record("begin"));
        asset->setOnLoadEnd(record("end"));
        asset->setOnLoadFailed(record("failed"));
        asset->setOnLoadSucceeded(record("succeeded"));
    }
    void recordAllInProvider()
    {
        CVAClient::AssetProvider::setOnLoadBegin(record("begin"));
        CVAClient::AssetProvider::setOnLoadEnd(record("end"));
        CVAClient::AssetProvider::setOnLoadFailed(record("failed"));
        CVAClient::AssetProvider::setOnLoadSucceeded(record("succeeded"));
    }

    // The journal entries that are log lines, without "log:".
    std::vector<std::string> logTexts() const
    {
        std::vector<std::string> texts;
        for (const Line& line : lines)
            texts.push_back(line.text);
        return texts;
    }
    bool logged(const std::string& text) const
    {
        for (const Line& line : lines) {
            if (line.text == text)
                return true;
        }
        return false;
    }
    void clearJournal()
    {
        journal.clear();
        lines.clear();
    }

    testsupport::TempFolder root_{"corvessa_asset"};
    const std::string program_ = root_ / "p";
    const std::string data_ = root_ / "d";
    std::vector<std::string> journal;
    std::vector<Line> lines;
    std::vector<FatalCall> fatalCalls;

private:
    JournalHandler handler_{journal, lines};
};

} // namespace assettest
