// A client stand-in for the environment-step tests: runs the environment
// step, then prints what it left behind. "hold" as first argument keeps the
// process (and its single-instance lock) alive for 30 s.

#include "client/asset/asset_tests.h"
#include "client/chat/chat_filters.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/folders/pending_actions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    // The asset test environment's pauses (seconds of tones and music) pass
    // at once here.
    CVAClient::setAssetTestSeamsForTesting({[](std::int32_t) {}, {}});
    CVAClient::initializeEnvironment();
    std::printf("driver: first instance = %s\n", CVAClient::isFirstClientInstance() ? "true" : "false");
    std::printf("driver: patcherFound = %s\n", patcherFound.load() ? "true" : "false");
    if (CVAClient::clientVersion != nullptr)
        std::printf("driver: version = %s|%d|%d|%d\n", CVAClient::clientVersion->text.c_str(),
                    CVAClient::clientVersion->build, CVAClient::clientVersion->protocol,
                    CVAClient::clientVersion->update);
    // A server text the program folder's chat filters may hide.
    std::printf("driver: filtered = %s\n",
                CVAClient::applyChatFilters("spam offer", CVAClient::ChatFilterEntry::Text) ? "true" : "false");
    for (const std::string& line : getEnvironmentMessages())
        std::printf("driver: message %s\n", line.c_str());
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0)
        std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(0);
}
