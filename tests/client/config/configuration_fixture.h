#pragma once
// What the configuration file tests share: a program folder and a data
// folder of each test's own, the settings back at their defaults and the
// run-time groups emptied before and after every test, and the Settings
// channel's lines collected through the debugger output.

#include "client/config/configurator.h"
#include "client/config/configurator_detail.h"
#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/world/parsefile.h"
#include "client/runtime/log.h"
#include "platform/debug_output.h"
#include "support/temp_folder.h"
#include "trellum/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace configtest {

namespace fs = std::filesystem;
using namespace CVAClient;
using namespace CVAClient::Configurator;

// Writes the file, creating the folders above it.
inline void writeBytes(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline const char* const allGroups[] = {"account",  "actionbars", "audio",    "bookmarks", "channels", "characters",
                                        "client",   "filters",    "gameplay", "gui",       "ignores",  "integration",
                                        "keys",     "logging",    "report",   "video",     "window"};

// Every test works on a program folder P and a data folder D of its own,
// starts from the schema's settings at their defaults and the log module at
// its start, and collects the Settings channel's lines through the debugger
// output. It leaves the process-wide tables as it found them.
class ConfigurationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = root_ + "/program";
        data_ = root_ + "/data";
        fs::create_directories(program_);
        fs::create_directories(data_);
        setWorkingDirectories(program_, data_);
        registrySize_ = properties().size();
        resetTables();

        Log::resetForTesting();
        Settings::logging::logToDebugger.set(true);
        Settings::logging::logToLogger.set(false);
        Settings::logging::logLevel.set("All");
        Log::configure();
        platform::setDebugCaptureHook([this](const std::string& text) { lines_.push_back(text); });
    }

    void TearDown() override
    {
        platform::setDebugCaptureHook({});
        setMigrationRenameForTesting({});
        resetTables();
        Log::resetForTesting();
        EXPECT_EQ(properties().size(), registrySize_);
    }

    // The run-time groups removed, every setting at its default, no hash
    // recorded, nothing verified or initialised.
    void resetTables()
    {
        for (int bar = 0; bar < actionBarCount; ++bar)
            removeGroup(Trellum::format("actionbar.%d", bar));
        actionBarList().clear();
        removeGroup("ignores");
        ignoreSlots().clear();
        removeGroup("filters");
        filterTable().clear();
        removeGroup("window");
        windowTable().clear();
        for (auto* table : {&characterTable(), &bookmarkTable()}) {
            std::set<std::string> groupNames;
            for (const auto& entry : *table) {
                for (ConfigurationProperty* property : entry.second)
                    groupNames.insert(property->getGroup());
            }
            table->clear();
            for (const std::string& group : groupNames)
                removeGroup(group);
        }
        for (ConfigurationProperty* property : properties())
            property->fromString(defaultText(*property));
        for (const auto& [action, property] : keyProperties())
            setActionKeyName(action, property != nullptr ? property->get() : std::string());
        for (auto& entry : groups())
            entry.second = 0;
        for (auto it = groups().begin(); it != groups().end();) {
            if (std::find(std::begin(allGroups), std::end(allGroups), it->first) == std::end(allGroups))
                it = groups().erase(it);
            else
                ++it;
        }
        Configurator::resetForTesting();
        actionsReady = 0;
        playerActions = nullptr;
        actionSlotNames.fill("");
        actionSlotBindings.fill(nullptr);
    }

    // The Settings channel's lines of a level, without prefix and line end.
    std::vector<std::string> logged(const std::string& level) const
    {
        const std::string prefix = "CVA.Settings." + level + "> ";
        std::vector<std::string> found;
        for (const std::string& line : lines_) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 2));
        }
        return found;
    }

    std::size_t count(const std::string& level, const std::string& text) const
    {
        const std::vector<std::string> found = logged(level);
        return static_cast<std::size_t>(std::count(found.begin(), found.end(), text));
    }

    std::string file(const std::string& group) const { return data_ + "/Configuration/" + group + ".ini"; }

    testsupport::TempFolder folder_{"configuration_files_test"};
    const std::string root_{folder_.path()};
    std::string program_;
    std::string data_;
    std::vector<std::string> lines_;
    std::size_t registrySize_ = 0;
};

} // namespace configtest
