#pragma once
// The in-game dialogs drawn straight onto the game screen every frame (the
// message dialog, the galaxy map, the area map overlay) and the set-up code
// through which the network handlers fill retained windows: the information
// list ("gui_info"), the Captain's Log ("captain") and the psion
// descriptions. The dialog mode itself (dialogMode) is declared with the
// HUD's values (client/legacyui/hud_state.h); the pointer state, the bar line
// and the text button are the HUD's (client/legacyui/hud_controls.h).
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace CVClient {
class GuiWidgetContainer;
}

// --- Message dialog and galaxy map ---------------------------------------------------

inline constexpr std::size_t messageDialogTextSize = 200;
// The message dialog's text; the HUD's quit button writes a question with
// "QUIT" into it. Read within its 200 bytes, terminated or not.
inline char messageDialogText[messageDialogTextSize] = {};

// Ends the game with a reason (close_game; tests replace it).
void close_game(const char* reason);
inline void (*closeGame)(const char* reason) = close_game;

// The centre of the game view, around which the dialogs are laid out.
int dialogCenterX();
int dialogCenterY();

// The message dialog while dialogMode is 1: the framed text with OK, or OK
// and CANCEL for a quit question; OK on a quit question closes the game.
void drawMessageDialog();
// The galaxy map while dialogMode is 24: the sector grid, the known planets,
// the player and the navigation point; a click in the game view outside it
// closes it.
void drawGalaxyMap();
// The area map overlay: nothing requests it; it clears the request.
void drawAreaMap();

// --- Information list ----------------------------------------------------------------

inline constexpr std::size_t infoCellSize = 33; // 32 characters and the zero
inline constexpr int infoColumns = 4;
inline constexpr int infoRows = 12; // row 0 the headings, rows 1 to 11 the entries

// The list as the server sent it; every text is cut to 32 bytes.
struct InfoList {
    std::array<std::string, infoColumns * infoRows> cells; // index row * 4 + column
    std::string title;
    std::array<std::uint8_t, infoColumns> headingLengths{};
    std::int32_t rowCount = 0;
};
inline InfoList infoList;

// Kind 100 starts a list (title and headings), kind 200 adds an entry while
// the list is up; after any kind the "gui_info" window gets the whole list
// and opens. text is the server's "|"-separated fields; null is empty.
void setupInfoList(std::int32_t kind, const char* text);
inline void setupInfoList(std::int32_t kind, const std::string& text) { setupInfoList(kind, text.c_str()); }

// --- Captain's Log -------------------------------------------------------------------

// The whole log, newest line first, each "YYYY-MM-DD hh:mm:ss text\n".
inline std::string captainsLog;
// Now, as ticks of 100 ns since 1970 UTC (tests replace it; empty: the
// system clock).
inline std::function<std::int64_t()> captainsLogClock;
// Prepends the trimmed text with the local time; a blank or null text adds
// nothing. The "captain" window, when registered, shows the whole log.
void add_captain_log(const char* text);
inline void add_captain_log(const std::string& text) { add_captain_log(text.c_str()); }

// --- Psion descriptions ----------------------------------------------------------------

struct PsionDescription {
    std::string name;
    std::uint8_t displayValue = 20;
    std::string description;
    // The request countdown of the request tick; 7..26 at creation.
    std::int32_t randomValue = 0;
};

// Keyed by the psion's name in upper case; records live until the process ends.
inline std::map<std::string, std::unique_ptr<PsionDescription>> psionDescriptions;
// The record of a name (upper-cased first), created when missing with the
// key as its name.
PsionDescription& psion_description(const std::string& name);
// out = name + ": " + description for a known psion with a description;
// otherwise out is left alone (a missing record is created).
void describePsion(const std::string& name, std::string& out);
// The psion's description, "" without one (a missing record is created).
std::string getPsionDescription(const std::string& name);

// --- HUD helpers -------------------------------------------------------------------------

// The first image watch among the container's children follows its value.
void refreshImageWatch(CVClient::GuiWidgetContainer* container);

// --- Module reset ------------------------------------------------------------------------

// The module at its start: the message dialog's text zeroed, the
// information list empty, the Captain's Log empty on the system clock, the
// psion descriptions gone, no icon button press pending and closeGame the
// real close_game.
void reset_ingame_windows_for_testing();

// --- Helpers no module calls --------------------------------------------------------------

// Which of the icon sheets and which frame an icon number shows: sheets 1 to 9
// are the icon sheets, 10 and 11 the two sheet pointers A and B; sheet 0 draws
// nothing.
struct IconFrame {
    int sheet = 0;
    int frame = 0;
    bool operator==(const IconFrame&) const = default;
};
IconFrame iconFrameFor(int icon);
// Draws the icon stretched to 35, 32, 10, 6 or 4 pixels square.
void drawIcon35(int x, int y, int icon);
void drawIcon32(int x, int y, int icon);
void drawIcon10(int x, int y, int icon);
void drawIcon6(int x, int y, int icon);
void drawIcon4(int x, int y, int icon);
// 15 x 15 immediate-mode buttons; true on a left click inside or while the
// button's pending press is positive (which is then cleared).
bool iconButtonA(int x, int y);
bool iconButtonB(int x, int y);
bool iconButtonC(int x, int y);
inline std::array<std::int32_t, 3> iconButtonPending{};
// "%d" below 1000, else "%dk%d"; 1 when the text and its zero do not fit
// size bytes (the buffer is then left zeroed), else 0.
int formatAmountToBuffer(char* buffer, int amount, int size);
// a * b / 100 (b * (a / 100) for a above 99999), in 64 bits and kept within
// 32 bits; the second adds 1.
std::int32_t percentOf(std::int32_t a, std::int32_t b);
std::int32_t percentOfPlusOne(std::int32_t a, std::int32_t b);
