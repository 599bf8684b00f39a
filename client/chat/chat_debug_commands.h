#pragma once
// The chat commands that look into the renderer: bsp (the space
// background's matrix and extra sizes), fxaa (the anti-aliasing pass and
// its three values), debug/crash/ppfx (the post-processing values, and a
// crash test for developers), screenshot (a picture at the next frame, or
// the screenshot folder opened) and asset (one hull picture read again).
// Main thread only.
//
// Numbers typed for fxaa, ppfx and asset: text that is no number, a value
// that is not finite and 0 where its reciprocal is stored give a red
// "Error!" and change nothing.

#include "client/chat/chat_row_command.h"

#include <string>
#include <vector>

namespace CVAClient {

class ChatCommandAsset final : public ChatRowCommand<1> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandBSP final : public ChatRowCommand<6> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandDebug final : public ChatRowCommand<18> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandFXAA final : public ChatRowCommand<30> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandScreenshot final : public ChatRowCommand<62> {
public:
    // The folder is taken from the data working directory now.
    explicit ChatCommandScreenshot(ChatInput* input);
    void execute() override;
    std::vector<std::string> help() const override;

private:
    std::string text_; // the screenshot folder
};

} // namespace CVAClient
