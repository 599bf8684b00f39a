#pragma once
// The older interface's window for a long text: word-wrapped to a fixed
// pixel width, scrolled with the mouse wheel (and the HUD's scroll buttons).
// It shows either a string someone else owns (the Captain's Log, the client
// changelog) or its own text (the error popup, setText). A text that fits one
// row is drawn as it is; a longer one, or one with line breaks, is drawn from
// its wrapped lines, starting at the first line.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <string>
#include <vector>

namespace CVClient {

class GuiWindowTextLong : public GuiWindow {
public:
    // Shows *boundText, which its owner keeps alive longer than the window.
    // (wrapWidth + 12) x (lineCount x 12 + 38), frame style 3, draggable.
    GuiWindowTextLong(SpriteSheet* sheet, int x, int y, const std::string* boundText, int wrapWidth, int lineCount,
                      GuiWindowManager* manager, GuiWidgetContainer* parent, std::string title);
    // Shows its own text, at (0, 0) on the "graphic_frame_big" sheet.
    GuiWindowTextLong(std::string title, std::string text, int wrapWidth, int lineCount, GuiWindowManager* manager,
                      GuiWidgetContainer* parent);

    // The frame and children, the title, then the text; nothing while hidden.
    // Counts the wrapped lines and clamps the first line.
    void draw(float elapsed, int parentX, int parentY) override;
    // The window update, then the wheel over the window (edges included)
    // scrolls: up by at most 2 lines per event, down by the whole delta.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Makes the own text the one shown and wraps it.
    void setText(std::string text);
    // The own text: "" for a bound window before its first setText.
    std::string getText() const { return ownText; }
    // Wraps the shown string again (after its owner changed it). A string
    // that only gained lines ending in a line feed in front (a new log entry)
    // wraps only those.
    void wrapLines();
    void setTitle(std::string text) { title = std::move(text); }
    // Moves the first line by delta and clamps it (both ends, from 0 to
    // lineCount - visibleLines).
    void scrollBy(long long delta);
    // The shown string; "" when none is bound.
    const std::string& shownText() const;

    // The wrapped lines as last counted by draw; starts at visibleLines.
    int lineCount = 0;
    int firstLine = 0;
    int wrapWidth = 0;
    // The line-count argument minus 1 (not below 0).
    int visibleLines = 0;
    bool ownsText = false;
    std::string title;
    std::string ownText;
    // The bound string or &ownText; not owned.
    const std::string* textSource = nullptr;
    std::vector<std::string> wrappedLines;

private:
    void clampFirstLine();

    // The text, width and line count wrappedLines were made with, and
    // whether they stay the same behind a head ending in a line feed.
    std::string wrappedText_;
    int wrappedWidth_ = 0;
    std::size_t wrappedCount_ = 0;
    bool wrappedStandsAlone_ = false;
};

} // namespace CVClient
