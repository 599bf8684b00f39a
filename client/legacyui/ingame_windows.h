#pragma once
// What the network handlers and the game entry reach of the older in-game
// windows: the Captain's Log, the bottom panel's show, the psion
// descriptions, the information list, the quest window and the portrait.
//
// Stand-ins until those windows are built: each keeps the values it is
// given, so the handlers' effects can be seen; nothing is drawn. Main thread
// only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// --- Captain's Log ------------------------------------------------------------------

// The log's lines, newest first, each "[hh:mm:ss] " and the text.
inline std::vector<std::string> captain_log;
// Counted down by the HUD while the log's button blinks.
inline std::int32_t captain_log_notice = 0;
// The same lines as one text, newest first, one a row: what the "captain"
// window shows.
inline std::string captainsLog;
// Prepends a time-stamped line to both and wraps the "captain" window's
// rows again; an empty text is ignored.
void add_captain_log(const std::string& text);

// --- Bottom panel -------------------------------------------------------------------

inline bool bottom_panel_shown = false;
void show_bottom_panel(bool show);

// --- Psion descriptions ---------------------------------------------------------------

struct PsionDescription {
    std::string name;
    std::uint8_t displayValue = 20;
    std::string description;
    // The request countdown of the request tick; 7..26 at creation.
    std::int32_t randomValue = 0;
};

// Keyed by the psion's name in upper case; records live until the process ends.
inline std::map<std::string, std::unique_ptr<PsionDescription>> psionDescriptions;
// The record of a name (upper-cased first), created when missing.
PsionDescription& psion_description(const std::string& name);

// --- Information list and quest window ---------------------------------------------------

struct InfoListCall {
    std::int32_t kind = 0;
    std::string text;
    bool operator==(const InfoListCall&) const = default;
};
// The "gui_info" window's list: 100 starts a list, 200 adds an entry.
inline std::vector<InfoListCall> info_list_calls;
void setupInfoList(std::int32_t kind, const std::string& text);

// The "quest" window: the talk text, its title, the portrait picture and how
// often it was opened.
struct QuestWindow {
    std::string text;
    std::string title;
    std::int32_t portrait = 0;
    std::int32_t opened = 0;
};
inline QuestWindow quest_window;

// How often the "portrait" window was opened.
inline std::int32_t portrait_window_opened = 0;
