/*
 * Wraps a string to a pixel width and draws the slice of rows that fits the window. The
 * constructors and setText choose the string through textSource, and wrapLines turns it into
 * wrappedLines, which draw reads. draw does not wrap again, so a bound string that changes needs a
 * wrapLines call before its new rows appear. draw also refreshes lineCount, which scrollBy uses as
 * its limit.
 */
#include "client/legacyui/gui_window_text_long.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/text_helpers.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"

#include <algorithm>
#include <iterator>

namespace CVClient {

namespace {

const sf::Color titleColour(255, 255, 255);
const sf::Color textColour(50, 220, 50);
constexpr int frameWidthMargin = 12;
constexpr int frameHeightMargin = 38;
constexpr int rowHeight = 12;
// A turn of the wheel towards the top moves at most this many lines.
constexpr long long wheelUpStep = 2;

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// shownText returns a reference, so the unbound case needs a string that outlives the call.
const std::string emptyText;

} // namespace

GuiWindowTextLong::GuiWindowTextLong(SpriteSheet* sheet, int x, int y, const std::string* boundText, int wrapWidth,
                                     int lineCount, GuiWindowManager* manager, GuiWidgetContainer* parent,
                                     std::string title)
    : GuiWindow(sheet, x, y, wrapWidth + frameWidthMargin, lineCount * rowHeight + frameHeightMargin, 3, true, manager,
                parent),
      wrapWidth(wrapWidth), visibleLines(std::max(0, lineCount - 1)), title(std::move(title)), textSource(boundText)
{
    type = T_WINDOW_TEXTLONG;
    this->lineCount = visibleLines;
    wrapLines();
}

// The delegated constructor wraps the empty text first, since its source is null; the second
// wrapLines call handles the real text.
GuiWindowTextLong::GuiWindowTextLong(std::string title, std::string text, int wrapWidth, int lineCount,
                                     GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindowTextLong(graphic_frame_big, 0, 0, nullptr, wrapWidth, lineCount, manager, parent, std::move(title))
{
    ownText = std::move(text);
    ownsText = true;
    textSource = &ownText;
    wrapLines();
}

const std::string& GuiWindowTextLong::shownText() const { return textSource ? *textSource : emptyText; }

void GuiWindowTextLong::setText(std::string text)
{
    ownText = std::move(text);
    ownsText = true;
    textSource = &ownText;
    wrapLines();
}

void GuiWindowTextLong::wrapLines()
{
    const std::string& text = shownText();
    const std::string& before = wrappedText_;
    // With an old text of 20 characters and a new one of 35, headSize is 15: text[14] must be a
    // line feed and the last 20 characters must equal the old text. The count check below rejects
    // the shortcut if rows were added to or removed from the public wrappedLines.
    const std::size_t headSize = text.size() > before.size() ? text.size() - before.size() : 0;
    if (wrappedStandsAlone_ && wrappedWidth_ == wrapWidth && wrappedCount_ == wrappedLines.size() &&
        headSize > 0 && text[headSize - 1] == '\n' && text.compare(headSize, before.size(), before) == 0) {
        bool headStandsAlone = true;
        std::vector<std::string> head = wrapText(text.substr(0, headSize), wrapWidth, headStandsAlone);
        // The head's line feed should leave an empty last row; the old first row takes its place,
        // so it is dropped. Without such a row the whole text is wrapped again below.
        if (!head.empty() && head.back().empty()) {
            head.pop_back();
            wrappedLines.insert(wrappedLines.begin(), std::make_move_iterator(head.begin()),
                                std::make_move_iterator(head.end()));
            wrappedText_ = text;
            wrappedCount_ = wrappedLines.size();
            // The joined text now begins with the head, so the head's flag decides whether the
            // next prepend may keep these rows.
            wrappedStandsAlone_ = headStandsAlone;
            return;
        }
    }
    wrappedLines = wrapText(text, wrapWidth, wrappedStandsAlone_);
    wrappedText_ = text;
    wrappedWidth_ = wrapWidth;
    wrappedCount_ = wrappedLines.size();
}

void GuiWindowTextLong::clampFirstLine()
{
    // With 30 lines and 24 visible the last allowed first line is 6; a text shorter than the
    // window gives 0.
    const int last = std::max(0, lineCount - visibleLines);
    firstLine = std::clamp(firstLine, 0, last);
}

void GuiWindowTextLong::scrollBy(long long delta)
{
    const long long moved = std::clamp<long long>(firstLine + delta, 0, std::max(0, lineCount - visibleLines));
    firstLine = static_cast<int>(moved);
}

void GuiWindowTextLong::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::draw(elapsed, parentX, parentY);
    const int left = x + parentX;
    const int top = y + parentY;
    Canvas::textCenteredIn(left, top + 5, w, titleColour, true, title);

    const std::string& text = shownText();
    // A line break always takes the wrapped rows, or two short entries
    // would be drawn glued together.
    if (!hasLineBreak(text) && text_width(text) <= wrapWidth) {
        Canvas::text(left + 8, top + 27, textColour, false, text);
        return;
    }
    lineCount = static_cast<int>(std::min<std::size_t>(wrappedLines.size(), 0x7fffffff));
    clampFirstLine();
    // Reached with no rows at all, or with visibleLines 0, where the clamp lets firstLine equal
    // lineCount.
    if (firstLine >= lineCount)
        return;
    const int from = lineCount < visibleLines ? 0 : firstLine;
    const int to = lineCount < visibleLines ? lineCount : std::min(lineCount, firstLine + visibleLines);
    for (int line = from; line < to; ++line) {
        // The wrap keeps the line break a row ended at; it is not drawn.
        const std::string& wrapped = wrappedLines[static_cast<std::size_t>(line)];
        // For a row of nothing but line breaks the search gives npos, and npos + 1 wraps to 0: the
        // row becomes empty but still takes its height.
        const std::string row = wrapped.substr(0, wrapped.find_last_not_of("\r\n") + 1);
        if (!row.empty())
            Canvas::text(left + 8, top + 24 + rowHeight * (line - from), textColour, false, row);
    }
}

void GuiWindowTextLong::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    if (!mouse || mouse->wheel == 0)
        return;
    if (!GuiWindowManager::isInside(mouse->x, mouse->y, x + parentX, y + parentY, w, h))
        return;
    // A wheel value of 5 scrolls by -2, a value of -3 by +3.
    scrollBy(-std::min<long long>(mouse->wheel, wheelUpStep));
}

} // namespace CVClient
