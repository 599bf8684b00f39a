#pragma once
// The chat commands about the command set itself: export (a catalogue of
// every command, the client's and the server's, as HTML, JSON or text in
// "<data>/Data", then opened), about (counts per prefix, and the about
// window toggled) and suggest (a random command's help, also a help tip).
// Main thread only.

#include "client/chat/chat_row_command.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CVAClient {

class ChatCommandAbout final : public ChatRowCommand<0> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandExport final : public ChatRowCommand<24> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;

    // One entry of the catalogue.
    class ExportableCommand {
    public:
        ExportableCommand(std::string name, std::vector<std::string> names, std::vector<char> prefixes,
                          std::vector<std::string> help);
        virtual ~ExportableCommand() = default;

        std::vector<std::string> names;
        std::string name;
        std::vector<char> prefixes;
        std::vector<std::string> help;
    };
    using Catalogue = std::map<std::string, ExportableCommand>;

    // Every factory command by primary name, then the server's '/' commands
    // (and its '$' commands with wizard status) not already there.
    static Catalogue collect();
    // The file texts of the three formats.
    static std::string html(const Catalogue& catalogue);
    static std::string json(const Catalogue& catalogue, bool compact);
    static std::string text(const Catalogue& catalogue);
};

class ChatCommandSuggest final : public ChatRowCommand<66> {
public:
    using ChatRowCommand::ChatRowCommand;
    void execute() override;
    std::vector<std::string> help() const override;
    // Tests: the draw of a number in [min, max]; empty restores the
    // foundation's random range.
    static void setDrawForTesting(std::function<int(int, int)> draw);
};

} // namespace CVAClient
