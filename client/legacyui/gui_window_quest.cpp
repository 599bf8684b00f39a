/*
 * Turns a character's talk text into a window of text with a row of buttons. setTalk stores the
 * raw text and showTalk does the rest: it collects the bracketed words, makes a button for each,
 * adds "Bye", strips the brackets and sizes the window to the row. A click comes back through
 * quest_button_clicked, which finds the window by its registered name and uses the button's value
 * as an index into the same button list.
 */
#include "client/legacyui/gui_window_quest.h"

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/net/clientmsgs.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_registry.h"
#include "trellum/text.h"

#include <algorithm>

namespace CVClient {

namespace {

constexpr int buttonRise = 20;
constexpr int defaultSpacing = 2;
constexpr int widthMargin = 16;

} // namespace

std::vector<std::string> questKeywords(const std::string& text)
{
    // Read by hand, not by the library's matcher, which recurses once per
    // character of a word: a word of some 30,000 characters would exhaust
    // the stack.
    const auto wordCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    std::vector<std::string> found;
    std::size_t open = text.find('[');
    while (open != std::string::npos) {
        std::size_t end = open + 1;
        while (end < text.size() && wordCharacter(text[end]))
            ++end;
        // An empty "[]", an unclosed bracket or a word holding any other character, such as a
        // space, gives no keyword.
        if (end > open + 1 && end < text.size() && text[end] == ']') {
            found.push_back(text.substr(open + 1, end - open - 1));
            ++end;
        }
        // After a failed match the search resumes at the character that stopped the word, since
        // that may itself open a keyword: "[a[bc]" still yields "bc".
        open = text.find('[', end);
    }
    return found;
}

QuestLayout questLayout(const std::vector<int>& buttonWidths, int defaultWidth)
{
    int sum = 0;
    for (const int width : buttonWidths)
        sum += width;
    QuestLayout layout;
    layout.width = defaultWidth;
    layout.spacing = defaultSpacing;
    // Widths 100, 120 and 140 sum to 360, and 376 exceeds 350, so the window becomes 376 wide with
    // spacing 16 / 3 = 5 and firstX 8. Widths 100 and 60 keep 350, with spacing 2 and firstX 95.
    if (layout.width < sum + widthMargin) {
        layout.width = sum + widthMargin;
        layout.spacing = buttonWidths.empty() ? 0 : widthMargin / static_cast<int>(buttonWidths.size());
    }
    layout.firstX = (layout.width - sum) / 2;
    return layout;
}

GuiWindowQuest::GuiWindowQuest(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindowTextLong(graphic_frame_big, 350, 150, nullptr, defaultWrapWidth, 25, manager, parent, "")
{
    type = T_WINDOW_QUEST;
    textSource = &talkText;
    w = defaultWidth;
    h = 150;
    // 111 is (350 - 128) / 2, which centres the picture at the default width; y -128 rests its
    // lower edge on the window's top.
    portrait = new GuiWidgetImage(111, -128, 128, 128, nullptr, 1, false, nullptr);
    addChild(portrait);
    // Picture 20 is fetched with the first talk: the window stays hidden
    // until then, and the picture set may read its pictures lazily.
    portrait->setScale128();
}

void GuiWindowQuest::setPortrait(int n)
{
    portraitIndex = portraitIndexFor(n);
    portrait->setSheet(graphic_portrait ? graphic_portrait->getSpriteSheet(static_cast<std::uint32_t>(portraitIndex))
                                        : nullptr);
    portrait->setFrame(1);
    portrait->setScale128();
}

std::string GuiWindowQuest::getKeyword(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size())
        return {};
    // The caption is the capitalized keyword, so that form is what gets sent, not the spelling in
    // the talk text.
    return buttons[static_cast<std::size_t>(index)]->caption;
}

void GuiWindowQuest::clearButtons()
{
    for (GuiWidgetButton* button : buttons)
        removeChild(button);
    buttons.clear();
    // "Bye" is also in the list, so the loop has already removed it and only the pointer is left
    // to reset.
    byeButton = nullptr;
}

void GuiWindowQuest::setTalk(const std::string& text)
{
    talkText = text;
    showTalk();
}

void GuiWindowQuest::showTalk()
{
    clearButtons();
    // Must run before the brackets are erased below; calling showTalk again without new text finds
    // no keywords and leaves only "Bye".
    const std::vector<std::string> keywords = questKeywords(talkText);
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        auto* button = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 0, h - buttonRise,
                                           Trellum::capitalize(keywords[i]), quest_button_clicked,
                                           static_cast<int>(i));
        buttons.push_back(button);
        addChild(button);
    }
    // Added last so that each keyword button's value equals its position in the list; -1 can't
    // clash with an index.
    byeButton = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, 0, h - buttonRise, "Bye",
                                    quest_button_clicked, -1);
    buttons.push_back(byeButton);
    addChild(byeButton);

    talkText.erase(std::remove_if(talkText.begin(), talkText.end(), [](char c) { return c == '[' || c == ']'; }),
                   talkText.end());
    std::vector<int> widths;
    for (const GuiWidgetButton* button : buttons)
        widths.push_back(button->w);
    const QuestLayout layout = questLayout(widths, defaultWidth);
    w = layout.width;
    // A widened window wraps its text to its width, keeping the default margin.
    wrapWidth = layout.width - (defaultWidth - defaultWrapWidth);
    setText(talkText);
    int bx = layout.firstX;
    for (GuiWidgetButton* button : buttons) {
        button->x = bx;
        bx += button->w + layout.spacing;
    }
}

void quest_button_clicked(int value)
{
    auto* quest = find_widget<GuiWindowQuest>("quest");
    if (quest == nullptr)
        return;
    if (value == -1) {
        quest->close();
        return;
    }
    out_quest_keyword(quest->getKeyword(value));
}

} // namespace CVClient
