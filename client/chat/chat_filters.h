#pragma once
// Chat filters: named rules from the program's "Data/ChatFilters.ini" that
// hide incoming server lines of one kind, and the two commands that manage
// them ("chatfilter" switches the gameplay setting, "filter" lists,
// enables, disables and reloads the rules).
//
// File: one section per filter, the section name being the filter's name
// (case-sensitive); keys "type" (None, RegularExpression, String,
// StringBegin, StringEnd), "filter" (the pattern) and "target" (Any,
// FormText, Local, Text). Whether a filter is enabled is the configuration's
// switch of that name; a name the configuration lacks starts disabled.
//
// Threads: the list is guarded by one mutex. applyChatFilters and the
// loading run on the main thread; the filter command's worker reads the
// list under the lock, reads and compiles a reload on the worker and hands
// the rest (configuration, printing) to the main thread.
//
// Lines longer than maxRegexLineLength never match a regular expression;
// the plain comparisons still apply. A regular expression is matched in time
// linear in the line; one with back-references is refused as invalid, and so
// is one that costs more to compile or to match than the bounds of
// trellum/pattern_limits.h allow.

#include "client/chat/chat_command.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CVAClient {

class ChatFilterEntry {
public:
    enum Type : std::int32_t {
        None = 0,
        RegularExpression = 1,
        String = 2,
        StringBegin = 3,
        StringEnd = 4,
        UnknownType = 5,
    };
    enum Target : std::int32_t {
        Any = 0,
        FormText = 1,
        Local = 2,
        Text = 3,
        UnknownTarget = 4,
    };

    // A regular expression is compiled here (ECMAScript, default flags); a
    // pattern that does not compile is logged on the Filter channel and
    // gives a filter that never matches.
    ChatFilterEntry(const std::string& name, bool enabled, Type type, const std::string& pattern, Target target);
    virtual ~ChatFilterEntry();
    ChatFilterEntry(const ChatFilterEntry&) = default;
    ChatFilterEntry& operator=(const ChatFilterEntry&) = default;

    // Enabled, kind Any or the filter's target, and the comparison of the
    // type holds (a regular expression over the whole line).
    bool matches(const std::string& text, Target kind) const;

    const std::string& name() const { return name_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Type type() const { return type_; }
    Target target() const { return target_; }

    static std::string typeName(Type type);
    static Type typeFromName(const std::string& name);
    static std::string targetName(Target target);
    static Target targetFromName(const std::string& name);

    static constexpr std::size_t maxRegexLineLength = 1024;

private:
    bool enabled_;
    std::string name_;
    struct Compiled;                           // the compiled regular expression
    std::shared_ptr<const Compiled> regex_;    // null unless one compiled
    std::string pattern_;
    Target target_;
    Type type_;
};

// The path of the filter file: program working directory + "/Data/ChatFilters.ini".
std::string chatFilterFilePath();
// Reads and compiles the file; every entry starts disabled. Any thread.
std::vector<ChatFilterEntry> readChatFilterFile(const std::string& path);

// Loads the filters once (later calls do nothing) and logs "Loaded <n>
// filters." at Info on the Client channel.
void loadChatFilters();
// Reads the file again, takes the enabled states from the configuration and
// replaces the list; the number of filters. Main thread.
std::size_t loadChatFilterFile();
// Empties the list; the loaded flag stays raised, so a later
// loadChatFilters does nothing.
void unloadChatFilters();
// Empties the list and lowers the loaded flag, as at program start.
void resetChatFiltersForTesting();
// True when an enabled filter matches; false until loaded.
bool applyChatFilters(const std::string& text, ChatFilterEntry::Target kind);
// Sets every filter of exactly that name, and the configuration's switch
// when it knows the name. Main thread.
void setFilterEnabled(const std::string& name, bool enabled);
// A copy of the list.
std::vector<ChatFilterEntry> chatFiltersForTesting();

class ChatCommandChatFilter final : public ChatCommand {
public:
    explicit ChatCommandChatFilter(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    void execute() override;
    std::vector<std::string> help() const override;
};

class ChatCommandFilter final : public ChatCommand {
public:
    explicit ChatCommandFilter(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override;
    std::vector<char> prefixes() const override;
    // Runs the action on the worker thread.
    void execute() override;
    std::vector<std::string> help() const override;

    static void body(ChatInput* input);
};

} // namespace CVAClient
