#pragma once
// The quest talk ("quest"): what a non-player character says, without the
// square brackets of its keywords, one button per keyword (which sends it
// back to the server) and "Bye" (which closes the window), with the
// character's portrait above the window.
//
// Main thread only.

#include "client/legacyui/gui_window_text_long.h"

#include <string>
#include <vector>

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetImage;

// The bracketed keywords of a talk text, "[word]" of letters and digits, in
// text order.
std::vector<std::string> questKeywords(const std::string& text);
// Where the buttons of these widths go in a window of the default width:
// the window's width, the first button's x and the spacing after each.
struct QuestLayout {
    int width = 0;
    int firstX = 0;
    int spacing = 0;
};
QuestLayout questLayout(const std::vector<int>& buttonWidths, int defaultWidth);

class GuiWindowQuest : public GuiWindowTextLong {
public:
    static constexpr int defaultWidth = 350;
    static constexpr int defaultWrapWidth = 330;

    // At (350, 150), wrap width 330, 25 lines, no title; then 350 x 150,
    // with portrait 20 above it.
    GuiWindowQuest(GuiWindowManager* manager, GuiWidgetContainer* parent);

    // Rebuilds the buttons from the talk text and lays the window out.
    void showTalk();
    void setTalk(const std::string& text);
    // Picture n - 1 of "graphic_portrait" for n in 1 .. 20, else picture 20.
    void setPortrait(int n);
    // The caption of button i ("" for none).
    std::string getKeyword(int index) const;
    // Removes and deletes every button.
    void clearButtons();

    GuiWidgetButton* byeButton = nullptr;
    std::vector<GuiWidgetButton*> buttons;
    std::string talkText;
    GuiWidgetImage* portrait = nullptr;
    int portraitIndex = 20;
};

// A keyword button: -1 closes "quest", else sends that button's caption.
void quest_button_clicked(int value);

} // namespace CVClient
