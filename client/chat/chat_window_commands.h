#pragma once
// The chat commands that open, close or switch windows and panels: the
// older interface's by their registered names, the newer one's through the
// GUI root's window pointers. A window that does not exist is skipped or
// named in a red line; no pointer is followed without a test. Main thread
// only.

#include "client/chat/chat_row_command.h"

#include <cstdint>

namespace CVAClient {

// A zero-based locker page brought into 0..19; a page outside is named in a
// yellow line with its one-based number.
std::int32_t clampLockerPage(std::int32_t page);

class ChatCommandComputer final : public ChatRowCommand<15> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandFabricate final : public ChatRowCommand<25> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandInventory final : public ChatRowCommand<41> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandItem final : public ChatRowCommand<42> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandLocker final : public ChatRowCommand<45> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandMap final : public ChatRowCommand<47> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandOptions final : public ChatRowCommand<52> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandQuickReference final : public ChatRowCommand<56> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandShop final : public ChatRowCommand<64> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandWizMap final : public ChatRowCommand<70> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

} // namespace CVAClient
