// chat_repl: the chat engine on a console. Each line of standard input runs
// through the dispatcher as if typed into the chat; prints come out as
// "<colour name>: <text>", texts for the server as "send: <text>".
//
//   chat_repl [--wizard] [program-folder]
//
// The program folder (both working folders; the current directory without
// one) gives "Data/ChatFilters.ini" and "Data/LevelData.tsv"; the level
// table's loading trace goes to standard error. The filter switches and the ignore
// slots are made as the configuration's start-up makes them, and no file is
// written. --wizard acts as a connected player with wizard status. The exit
// code is what ChatFactory::destroy(30, 1000) returns.

#include "client/chat/chat_command.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_filters.h"
#include "client/chat/chat_output.h"
#include "client/chat/chat_world.h"
#include "client/chat/level_table.h"
#include "client/config/dynamic_groups.h"
#include "client/folders/working_directories.h"

#include <SFML/Graphics/Color.hpp>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Waits up to ten seconds for a threaded command's body to end, running
// what it hands to the main thread meanwhile, as the game tick does.
void waitForWorker()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CVAClient::chatThreadRunning.load() && std::chrono::steady_clock::now() < end) {
        CVAClient::chatPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace CVAClient;
    bool wizard = false;
    std::string folder;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--wizard")
            wizard = true;
        else
            folder = argument;
    }
    if (!folder.empty())
        setWorkingDirectories(folder, folder);
    if (wizard)
        ChatWorld::setForTesting(1, false, ChatWorld::wizardFlag);

    std::vector<std::string> filterNames;
    for (const ChatFilterEntry& filter : readChatFilterFile(chatFilterFilePath()))
        filterNames.push_back(filter.name());
    Configurator::populateFilters(filterNames);
    Configurator::populateIgnores();
    loadChatFilters();
    setLevelTableConsoleForTesting([](const std::string& text) { std::cerr << text; });
    loadLevelData();

    chatSetCallbacks([](std::string text, sf::Color colour) { std::cout << chatColorNameForTesting(colour) << ": " << text << '\n'; },
                     [](std::string text) { std::cout << "send: " << text << '\n'; });

    std::string line;
    while (std::getline(std::cin, line)) {
        ChatFactory::execute(line);
        waitForWorker();
        chatPump();
        std::cout.flush();
    }
    const int left = ChatFactory::destroy(30, 1000);
    chatPump();
    std::cout.flush();
    return left;
}
