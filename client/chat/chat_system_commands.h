#pragma once
// The chat commands that steer the client itself: music (status, list,
// play, pause, stop, and whether the game picks music on its own), modding
// (the mods folder switch), countdown (counted aloud in chat), sync (a
// resynchronisation with the server) and update (the version check).
//
// Music, modding, countdown and update run on the command worker. What they
// do to the audio manager, the settings, the game text log and the run
// state is posted to the main thread (chatPostToMainThread); the worker
// never waits for it. Sync runs on the main thread.

#include "client/chat/chat_row_command.h"

#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class ChatCommandCountDown final : public ChatRowCommand<16> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
    // Tests: replaces the one-second sleep (seconds asked); empty restores it.
    static void setSleepForTesting(std::function<void(int)> sleep);
};

class ChatCommandModding final : public ChatRowCommand<48> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
};

class ChatCommandMusic final : public ChatRowCommand<49> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);

    // The steps; main thread.
    static void status();
    static void list();
    static void play(const std::string& argument);
    static void pause();
    static void stop();
    static void setAuto(const std::string& argument);
};

class ChatCommandSync final : public ChatRowCommand<67> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandUpdate final : public ChatRowCommand<68> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    static void threadBody(ChatInput* input);
};

} // namespace CVAClient
