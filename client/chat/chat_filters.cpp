#include "client/chat/chat_filters.h"

#include "client/chat/chat_command_table.h"
#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/config/configuration_property.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/ini.h"
#include "trellum/pattern_limits.h"
#include "trellum/text.h"

#include <array>
#include <exception>
#include <mutex>
#include <regex>
#include <utility>

namespace CVAClient {

struct ChatFilterEntry::Compiled {
    std::regex regex;
};

namespace {

constexpr int chatFilterIndex = 11;
constexpr int filterIndex = 26;

const std::array<const char*, 5> typeNames = {"None", "RegularExpression", "String", "StringBegin", "StringEnd"};
const std::array<const char*, 4> targetNames = {"Any", "FormText", "Local", "Text"};

// The filter list and its loaded flag, behind one lock.
struct FilterState {
    std::mutex lock;
    std::vector<ChatFilterEntry> filters;
    bool loaded = false;
};

FilterState& filterState()
{
    static FilterState state;
    return state;
}

void logFilter(const std::string& text, std::int32_t level)
{
    Log::write(text, Log::ChannelFilter, level);
}

// Each entry's enabled state from the configuration. Main thread.
void takeEnabledStates(std::vector<ChatFilterEntry>& filters)
{
    for (ChatFilterEntry& filter : filters) {
        const ConfigurationPropertyBool* property = Configurator::filterEnabledProperty(filter.name());
        filter.setEnabled(property && property->get());
    }
}

// Replaces the list and raises the loaded flag; the new count.
std::size_t installFilters(std::vector<ChatFilterEntry> filters)
{
    takeEnabledStates(filters);
    FilterState& state = filterState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.filters = std::move(filters);
    state.loaded = true;
    return state.filters.size();
}

const char* filterWord(std::size_t count)
{
    return count == 1 ? "filter" : "filters";
}

// --- The filter command's actions -----------------------------------------------

// Main thread: the first filter of exactly that name.
void switchFilter(const std::string& name, bool enabled)
{
    bool found = false;
    {
        FilterState& state = filterState();
        std::lock_guard<std::mutex> guard(state.lock);
        for (const ChatFilterEntry& filter : state.filters) {
            if (filter.name() == name) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        chatPrintError("Chat filter called '%s' not found!", name.c_str());
        return;
    }
    setFilterEnabled(name, enabled);
    chatPrintSuccess("Chat filter '%s' has been %s!", name.c_str(), enabled ? "enabled" : "disabled");
}

enum class Listing { All, Enabled, Disabled };

// Any thread: the names of the chosen filters, read under the lock.
void listFilters(Listing which)
{
    std::vector<std::string> names;
    {
        FilterState& state = filterState();
        std::lock_guard<std::mutex> guard(state.lock);
        for (const ChatFilterEntry& filter : state.filters) {
            if (which == Listing::All || filter.enabled() == (which == Listing::Enabled))
                names.push_back(filter.name());
        }
    }
    static const std::array<const char*, 3> empty = {"No filters loaded!", "No enabled filters found!",
                                                     "No disabled filters found!"};
    static const std::array<const char*, 3> heading = {"All", "Enabled", "Disabled"};
    const auto kind = static_cast<std::size_t>(which);
    if (names.empty()) {
        chatPrint(empty[kind], ChatColor::Yellow);
        return;
    }
    chatPrintWarning("%s %s (%u): %s", heading[kind], filterWord(names.size()), static_cast<unsigned>(names.size()),
                     Trellum::join(names, ", ").c_str());
}

// Worker: reads and compiles, then the main thread installs and reports.
void reloadFilters()
{
    chatPrint("Reloading chat filters...", ChatColor::Yellow);
    auto filters = std::make_shared<std::vector<ChatFilterEntry>>(readChatFilterFile(chatFilterFilePath()));
    chatPostToMainThread([filters] {
        const std::size_t count = installFilters(std::move(*filters));
        chatPrintSuccess("Loaded %u chat %s!", static_cast<unsigned>(count), filterWord(count));
    });
}

} // namespace

// --- ChatFilterEntry -------------------------------------------------------------------

ChatFilterEntry::ChatFilterEntry(const std::string& name, bool enabled, Type type, const std::string& pattern,
                                 Target target)
    : enabled_(enabled), name_(name), target_(target), type_(type)
{
    if (type != RegularExpression) {
        pattern_ = pattern;
        return;
    }
    // The file lies in the program folder, which updates and mods replace:
    // a filter of 100,000 letters or 30,000 nested groups overflowed the
    // stack of the library's recursive pattern compiler, and the client
    // died with SIGSEGV at every start until the file was mended by hand.
    // Within those bounds the 11-byte "a{0}{49000}" still took 35 s to
    // compile at every start, and an enabled "(a?){15000}" a second for
    // every line that came in, while the keepalives waited. A filter whose
    // compiling or matching costs more than its bounds is refused like one
    // that does not compile, here, where the start and the reload of the
    // filter command both build their filters.
    const std::string refusal = Trellum::patternRefusal(pattern);
    if (!refusal.empty()) {
        logFilter("Invalid regular expression for " + name + ":\n\t" + refusal, Log::LevelError);
        return;
    }
    try {
        // Filters are written by the player but matched against lines other
        // players send: the pattern is compiled for libstdc++'s polynomial
        // executor, and a back-reference, which it cannot match, is
        // reported as invalid.
        regex_ = std::make_shared<const Compiled>(Compiled{Trellum::compileBoundedPattern(pattern)});
    } catch (const std::exception& error) {
        logFilter("Invalid regular expression for " + name + ":\n\t" + error.what(), Log::LevelError);
    } catch (...) {
        logFilter("Invalid regular expression for " + name + ":\n\tUnknown exception", Log::LevelError);
    }
}

ChatFilterEntry::~ChatFilterEntry() = default;

bool ChatFilterEntry::matches(const std::string& text, Target kind) const
{
    if (!enabled_)
        return false;
    if (kind != Any && kind != target_)
        return false;
    switch (type_) {
    case RegularExpression:
        // The cost bounds a pattern passed hold for lines up to this length
        // only; matching work grows with the line, so a longer one would let
        // a filter hold the main thread past them. Such a line is not tried
        // (a server segment carries at most 255 bytes, so none comes that
        // way); the plain comparisons still apply to it.
        if (!regex_ || text.size() > maxRegexLineLength)
            return false;
        try {
            return Trellum::matchesWholeText(text, regex_->regex);
        } catch (const std::exception&) {
            return false;
        }
    case String:
        return text == pattern_;
    case StringBegin:
        return Trellum::startsWith(text, pattern_);
    case StringEnd:
        return Trellum::endsWith(text, pattern_);
    default:
        return false;
    }
}

std::string ChatFilterEntry::typeName(Type type)
{
    if (type < None || type > StringEnd)
        return "Unknown";
    return typeNames[static_cast<std::size_t>(type)];
}

ChatFilterEntry::Type ChatFilterEntry::typeFromName(const std::string& name)
{
    for (std::size_t index = 0; index < typeNames.size(); ++index) {
        if (name == typeNames[index])
            return static_cast<Type>(index);
    }
    return UnknownType;
}

std::string ChatFilterEntry::targetName(Target target)
{
    if (target < Any || target > Text)
        return "Unknown";
    return targetNames[static_cast<std::size_t>(target)];
}

ChatFilterEntry::Target ChatFilterEntry::targetFromName(const std::string& name)
{
    for (std::size_t index = 0; index < targetNames.size(); ++index) {
        if (name == targetNames[index])
            return static_cast<Target>(index);
    }
    return UnknownTarget;
}

// --- Loading and applying --------------------------------------------------------------

std::string chatFilterFilePath()
{
    return getProgramWorkingDirectory() + "/Data/ChatFilters.ini";
}

std::vector<ChatFilterEntry> readChatFilterFile(const std::string& path)
{
    std::vector<ChatFilterEntry> filters;
    Trellum::IniFile file;
    // Within a bound, and a regular file only: a link to /dev/zero here was
    // read, a wide unit per byte, until the start ended in std::bad_alloc,
    // and a FIFO hung it before the window.
    // A missing file gives no filters and no log line of its own; a file
    // refused for what it is says why.
    if (!file.load(path, DataFiles::chatFilterBytes)) {
        DataFiles::logRefusal(path, file.loadStatus(), DataFiles::chatFilterBytes, Log::ChannelFilter,
                              Log::LevelWarning);
        return filters;
    }
    // The narrow copy, so that names with bytes above 0x7F keep their keys.
    for (const auto& section : file.getAll()) {
        const std::string& name = section.first;
        const auto& keys = section.second;
        if (name.empty())
            continue;
        const auto value = [&keys](const std::string& key, const std::string& fallback) {
            const auto found = keys.find(key);
            return found == keys.end() ? fallback : found->second;
        };
        filters.emplace_back(name, false, ChatFilterEntry::typeFromName(value("type", "Unknown")),
                             value("filter", ""), ChatFilterEntry::targetFromName(value("target", "Unknown")));
    }
    return filters;
}

void loadChatFilters()
{
    {
        FilterState& state = filterState();
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.loaded)
            return;
    }
    const std::size_t count = loadChatFilterFile();
    Log::write("Loaded " + std::to_string(count) + " filters.", Log::ChannelClient, Log::LevelInfo);
}

std::size_t loadChatFilterFile()
{
    return installFilters(readChatFilterFile(chatFilterFilePath()));
}

void unloadChatFilters()
{
    FilterState& state = filterState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.filters.clear();
}

void resetChatFiltersForTesting()
{
    FilterState& state = filterState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.filters.clear();
    state.loaded = false;
}

bool applyChatFilters(const std::string& text, ChatFilterEntry::Target kind)
{
    FilterState& state = filterState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.loaded)
        return false;
    if (Log::maximumLevel() >= Log::LevelDebug)
        logFilter(ChatFilterEntry::targetName(kind) + ": '" + text + "'", Log::LevelDebug);
    for (const ChatFilterEntry& filter : state.filters) {
        if (filter.matches(text, kind)) {
            logFilter(filter.name() + " filter applied on: '" + text + "'", Log::LevelInfo);
            return true;
        }
    }
    return false;
}

void setFilterEnabled(const std::string& name, bool enabled)
{
    {
        FilterState& state = filterState();
        std::lock_guard<std::mutex> guard(state.lock);
        for (ChatFilterEntry& filter : state.filters) {
            if (filter.name() == name)
                filter.setEnabled(enabled);
        }
    }
    if (Configurator::filterEnabledProperty(name))
        Configurator::setFilterEnabled(name, enabled);
}

std::vector<ChatFilterEntry> chatFiltersForTesting()
{
    FilterState& state = filterState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.filters;
}

// --- "chatfilter" ---------------------------------------------------------------------------

std::vector<std::string> ChatCommandChatFilter::names() const
{
    return chatCommandRow(chatFilterIndex)->names;
}

std::vector<char> ChatCommandChatFilter::prefixes() const
{
    return chatCommandRow(chatFilterIndex)->prefixes;
}

std::vector<std::string> ChatCommandChatFilter::help() const
{
    return {"'%s [on|off]' toggles chat filter on/off."};
}

void ChatCommandChatFilter::execute()
{
    const std::string action = Trellum::trim(Trellum::toLower(input_->param1()));
    if (action == "on" || action == "off") {
        const bool on = action == "on";
        Settings::gameplay::chatFilter.set(on);
        chatPrint(on ? "Chat filter has been turned on" : "Chat filter has been turned off", ChatColor::Lavender);
        return;
    }
    chatPrintNotice("Chat filter is turned %s!", Settings::gameplay::chatFilter.get() ? "on" : "off");
}

// --- "filter" -------------------------------------------------------------------------------

std::vector<std::string> ChatCommandFilter::names() const
{
    return chatCommandRow(filterIndex)->names;
}

std::vector<char> ChatCommandFilter::prefixes() const
{
    return chatCommandRow(filterIndex)->prefixes;
}

std::vector<std::string> ChatCommandFilter::help() const
{
    return {
        "'%s disable|d filterName' disables the filter called 'filterName' (case sensitive).",
        "'%s disabled|ld' lists all chat filters that are disabled.",
        "'%s enable|e filterName' enables the filter called 'filterName' (case sensitive).",
        "'%s enabled|le' lists all chat filters that are enabled.",
        "'%s list|l' lists all chat filters.",
        "'%s reload|r' reloads all chat filters.",
    };
}

void ChatCommandFilter::execute()
{
    runThreaded(&ChatCommandFilter::body);
}

void ChatCommandFilter::body(ChatInput* input)
{
    if (!input)
        return;
    const std::string& action = input->param1();
    const std::string name = input->param2();
    if (action == "enable" || action == "e") {
        chatPostToMainThread([name] { switchFilter(name, true); });
    } else if (action == "enabled" || action == "le") {
        listFilters(Listing::Enabled);
    } else if (action == "disable" || action == "d") {
        chatPostToMainThread([name] { switchFilter(name, false); });
    } else if (action == "disabled" || action == "ld") {
        listFilters(Listing::Disabled);
    } else if (action == "list" || action == "l") {
        listFilters(Listing::All);
    } else if (action == "reload" || action == "r") {
        reloadFilters();
    } else {
        const char prefix = input->prefix();
        const std::string command = input->command();
        chatPostToMainThread([prefix, command] { chatShowHelp(prefix, command); });
    }
}

} // namespace CVAClient
