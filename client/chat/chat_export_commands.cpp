#include "client/chat/chat_export_commands.h"

#include "client/chat/chat_factory.h"
#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_about.h"
#include "trellum/file.h"
#include "trellum/json.h"
#include "trellum/random.h"
#include "trellum/text.h"

#include <iterator>

namespace CVAClient {

namespace {

std::function<int(int, int)> suggestDraw;

int draw(int min, int max)
{
    if (suggestDraw)
        return suggestDraw(min, max);
    return Trellum::randomRange(Trellum::RandomRequest<int>{min, max, 0});
}

std::vector<std::string> prefixTexts(const std::vector<char>& prefixes)
{
    std::vector<std::string> texts;
    for (char prefix : prefixes)
        texts.emplace_back(1, prefix);
    return texts;
}

// Each help line with "%s" standing for the first prefix and the name.
std::vector<std::string> labelledHelp(const ChatCommandExport::ExportableCommand& entry)
{
    const std::string label = std::string(1, entry.prefixes.front()) + entry.name;
    std::vector<std::string> lines;
    for (const std::string& line : entry.help)
        lines.push_back(Trellum::replaceAll("%s", label, line));
    return lines;
}

// Writes the text and reports it; opens the file when written.
void writeExport(const std::string& fileName, const char* format, const std::string& content)
{
    const std::string path = getDataWorkingDirectory() + "/Data/" + fileName;
    if (!Trellum::writeFile(path, content)) {
        chatPrintError("Failed to export commands %s at: %s", format, path.c_str());
        return;
    }
    chatPrint(std::string("Commands ") + format + " has been exported!", ChatColor::Green);
    chatPrint(path, ChatColor::Green);
    shellOpen(path);
}

} // namespace

// --- export ----------------------------------------------------------------------------

ChatCommandExport::ExportableCommand::ExportableCommand(std::string name, std::vector<std::string> names,
                                                       std::vector<char> prefixes, std::vector<std::string> help)
    : names(std::move(names)), name(std::move(name)), prefixes(std::move(prefixes)), help(std::move(help))
{
}

ChatCommandExport::Catalogue ChatCommandExport::collect()
{
    Catalogue catalogue;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        auto* input = new ChatInput();
        ChatCommand* command = ChatFactory::create(input, index);
        if (!command) {
            delete input;
            continue;
        }
        const std::vector<std::string> names = command->names();
        if (!names.empty())
            catalogue.try_emplace(names.front(), names.front(), names, command->prefixes(), command->help());
        ChatFactory::add(command);
    }
    auto addServer = [&catalogue](const ChatHelpTable& table, char prefix, const char* duplicate) {
        for (const auto& [name, help] : table) {
            if (catalogue.count(name) != 0) {
                chatPrintError(duplicate, name.c_str());
                continue;
            }
            catalogue.try_emplace(name, name, std::vector<std::string>{name}, std::vector<char>{prefix}, help);
        }
    };
    addServer(serverCommandHelp, '/', "Found / duplicate: %s");
    if (isWizard() && !wizardCommandHelp.empty())
        addServer(wizardCommandHelp, '$', "Found $ duplicate: %s");
    return catalogue;
}

std::string ChatCommandExport::html(const Catalogue& catalogue)
{
    std::string rows;
    std::string rowClass = "even";
    int counter = 0;
    for (const auto& [name, entry] : catalogue) {
        rowClass = rowClass != "odd" ? "odd" : "even";
        std::string help;
        if (entry.help.empty()) {
            help = "<span style=\"color:#880000;\">No help text!</span>";
        } else {
            help = "<ul>";
            for (const std::string& line : labelledHelp(entry))
                help += "<li>" + line + "</li>";
            help += "</ul>";
        }
        rows += "<tr class=\"" + rowClass + "\">";
        rows += "<td class=\"index\">" + std::to_string(++counter) + ".</td>";
        rows += "<td class=\"symbols\">" + Trellum::join(prefixTexts(entry.prefixes), " ") + "</td>";
        rows += "<td class=\"command\">" + name + "</td>";
        rows += "<td class=\"aliases\">" + Trellum::join(entry.names, ", ") + "</td>";
        rows += "<td class=\"help\">" + help + "</td>";
        rows += "</tr>";
    }
    std::string document = "<!DOCTYPE html><html><head><title>CVA - Commands</title><style type=\"text/css\">";
    for (const char* rule : {"*{font-family:sans,arial;}", "h1{text-align:center;}",
                             "table{border-collapse:collapse;margin:10px auto 0px auto;}",
                             "table tr.even{background-color:#CCCCCC !important;}",
                             "table tr.odd{background-color:#DDDDDD !important;}",
                             "table tr td{border:1px solid #000000;padding:3px;text-align:left;vertical-align:top;}",
                             "table tr td.index{text-align:right;}",
                             "table tr td.command{font-family:monospace,'courier new';font-weight:bold;}",
                             "table tr td.symbols{font-family:monospace,'courier new';text-align:center;}",
                             "table tr td.aliases{font-family:monospace,'courier new';}",
                             "table tr td.help ul{list-style-type:none;margin:0;padding:0;}",
                             "table tr th{background-color:#AAAAAA;border:1px solid #000000;padding:3px;"
                             "text-align:center;vertical-align:top;}"})
        document += rule;
    document += "</style></head><body><h1>CVA - Commands</h1>";
    document += "<table><tr><th>#</th><th>Symbols</th><th>Command</th><th>Aliases</th><th>Help</th></tr>";
    document += rows;
    document += "</table>";
    document += "</body></html>";
    return document;
}

std::string ChatCommandExport::json(const Catalogue& catalogue, bool compact)
{
    Trellum::JsonObject root;
    int id = 0;
    for (const auto& [name, entry] : catalogue) {
        Trellum::JsonObject command;
        Trellum::JsonArray aliases;
        for (const std::string& alias : entry.names)
            aliases.addString(alias);
        Trellum::JsonArray symbols;
        for (const std::string& symbol : prefixTexts(entry.prefixes))
            symbols.addString(symbol);
        Trellum::JsonArray help;
        for (const std::string& line : labelledHelp(entry))
            help.addString(line);
        command.setArray(std::string("aliases"), aliases);
        command.setArray(std::string("symbols"), symbols);
        command.setString(std::string("command"), name);
        command.setArray(std::string("help"), help);
        command.setInt(std::string("id"), id++);
        root.setObject(name, command);
    }
    const std::string text = Trellum::jsonStringify(root);
    return compact ? text : Trellum::jsonPrettify(text, "\t", "\r\n");
}

std::string ChatCommandExport::text(const Catalogue& catalogue)
{
    std::string index = "Index\n=====\n";
    std::string body;
    int counter = 1;
    for (const auto& [name, entry] : catalogue) {
        std::string help;
        for (const std::string& line : entry.help)
            help += "- " + line + "\n";
        help = Trellum::trimRight(help, "\n");
        const std::string title = std::to_string(counter) + ". " + name;
        index += title + "\n";
        body += title + "\n" + Trellum::repeat("=", static_cast<int>(title.size())) + "\n";
        body += "Symbols: " + Trellum::join(prefixTexts(entry.prefixes), " ") + "\n";
        body += "Aliases: " + Trellum::join(entry.names, ", ") + "\n";
        if (!help.empty())
            body += "Help: \n" +
                    Trellum::replaceAll("%s", std::string(1, entry.prefixes.front()) + name, help) + "\n";
        else
            body += "Help: No text!\n";
        body += "\n";
        ++counter;
    }
    return index + "\n" + body;
}

void ChatCommandExport::execute()
{
    const std::string format = Trellum::trim(Trellum::toLower(input_->param1()));
    if (format == "html") {
        writeExport("Commands.html", "HTML", html(collect()));
    } else if (format == "json") {
        const bool compact = Trellum::trim(Trellum::toLower(input_->param2())) == "compact";
        writeExport("Commands.json", "JSON", json(collect(), compact));
    } else if (format == "text") {
        writeExport("Commands.txt", "TXT", text(collect()));
    } else {
        chatPrintCommandHelp(input_->prefix(), input_->command(), this);
    }
}

std::vector<std::string> ChatCommandExport::help() const
{
    return {"'%s [html|json|text]' exports all commands to html/json/text.",
            "'%s json [nice|compact]' exports all commands to json with formatting option. By default the "
            "formatting will be 'nice'."};
}

// --- about -----------------------------------------------------------------------------

void ChatCommandAbout::execute()
{
    chatPrint("Chat command engine statistics...", ChatColor::Lavender);
    const char kinds[] = {'#', '/', '!', '$'};
    int commands[4] = {0, 0, 0, 0};
    int names[4] = {0, 0, 0, 0};
    int total = 0;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        auto* input = new ChatInput();
        ChatCommand* command = ChatFactory::create(input, index);
        if (!command) {
            delete input;
            continue;
        }
        const int count = static_cast<int>(command->names().size());
        total += count;
        for (char prefix : command->prefixes()) {
            for (int kind = 0; kind < 4; ++kind) {
                if (prefix == kinds[kind]) {
                    ++commands[kind];
                    names[kind] += count;
                }
            }
        }
        ChatFactory::add(command);
    }
    const int server = static_cast<int>(serverCommandHelp.size());
    const int wizard = static_cast<int>(wizardCommandHelp.size());
    chatPrintNotice("Available '#' commands: %d (%d)", commands[0], names[0]);
    chatPrintNotice("Available '/' commands: %d (%d)", commands[1] + server, names[1] + server);
    chatPrintNotice("Available '!' commands: %d (%d)", commands[2], names[2]);
    chatPrintNotice("Available '$' commands: %d (%d)", commands[3] + wizard, names[3] + wizard);
    chatPrintNotice("Registered endpoints: %d (%d)", ChatFactory::commandCount, total);
    if (Gui::About)
        Gui::About->show();
}

std::vector<std::string> ChatCommandAbout::help() const
{
    return {"'%s' shows about window."};
}

// --- suggest ---------------------------------------------------------------------------

void ChatCommandSuggest::execute()
{
    if (draw(0, 1) == 0) {
        const int index = draw(0, ChatFactory::commandCount - 1);
        chatPrint("---", ChatColor::Lavender);
        auto* input = new ChatInput();
        ChatCommand* command = ChatFactory::create(input, index);
        if (!command) {
            delete input;
            return;
        }
        const std::vector<std::string> names = command->names();
        if (!names.empty())
            chatPrintCommandHelp('/', names.front(), command);
        ChatFactory::add(command);
        return;
    }
    const int size = static_cast<int>(serverCommandHelp.size());
    // With an empty table the draw would ask for a number from 0 to -1, an
    // empty range the random source has no answer for, and the entry at it
    // would be read past the table's end: nothing is drawn or printed.
    if (size == 0)
        return;
    const int k = draw(0, size - 1);
    chatPrint("---", ChatColor::Lavender);
    auto entry = serverCommandHelp.begin();
    std::advance(entry, k);
    chatPrintServerCommandHelp('/', entry->first, serverCommandHelp);
}

std::vector<std::string> ChatCommandSuggest::help() const
{
    return {"'%s' any command randomly, through showing the command help."};
}

void ChatCommandSuggest::setDrawForTesting(std::function<int(int, int)> draw)
{
    suggestDraw = std::move(draw);
}

} // namespace CVAClient
