#pragma once
// Records the lines written on one of the client's log channels, for tests
// that check what a piece of the client logs. Header-only: a test binary that
// uses it links client_runtime (and through it the configuration).
//
// While a capture lives, the log settings are "All" on every level, console
// and file output off, and the data working directory is a temporary folder
// of its own; its end resets the log channels.

#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "support/temp_folder.h"
#include "trellum/logger.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

struct CapturedLine {
    int level = 0;
    std::string text;
    bool operator==(const CapturedLine& other) const = default;
};

class ClientLogCapture {
public:
    explicit ClientLogCapture(Trellum::Logger* (*channel)() = &CVAClient::Log::clientLogger)
    {
        namespace s = CVAClient::Settings::logging;
        CVAClient::Log::resetForTesting();
        setWorkingDirectories(folder_.path(), folder_.path());
        s::logLevel.set("All");
        s::logToLogger.set(true);
        s::logToConsole.set(false);
        s::logToDebugger.set(false);
        s::fileLogging.set(false);
        for (auto* level : {&s::assetLevel, &s::clientLevel, &s::guiLevel, &s::launcherLevel})
            level->set("All");
        for (auto* console : {&s::assetConsole, &s::clientConsole, &s::guiConsole, &s::launcherConsole})
            console->set(false);
        CVAClient::Log::configure();
        if (Trellum::Logger* logger = channel())
            logger->addHandler("capture", &handler_);
    }
    ~ClientLogCapture() { CVAClient::Log::resetForTesting(); }
    ClientLogCapture(const ClientLogCapture&) = delete;
    ClientLogCapture& operator=(const ClientLogCapture&) = delete;

    std::vector<CapturedLine> lines() const
    {
        std::lock_guard<std::mutex> lock(handler_.mutex);
        return handler_.lines;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const CapturedLine& line : lines())
            out.push_back(line.text);
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(handler_.mutex);
        handler_.lines.clear();
    }

private:
    struct Handler : Trellum::Logger::Handler {
        bool publish(const Trellum::Logger::Record& record) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back({static_cast<int>(record.getLevel()), record.getMessage()});
            return true;
        }
        mutable std::mutex mutex;
        std::vector<CapturedLine> lines;
    };

    TempFolder folder_{"log_capture"};
    Handler handler_;
};

} // namespace testsupport
