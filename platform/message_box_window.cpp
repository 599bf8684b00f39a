/*
 * Lays out, draws and runs a modal message box with SFML, and maps buttons and dismissal to
 * answers. showMessageBoxWindow first checks font and display, wraps the text, derives the window
 * size from it and then alternates between drawing and handling events until there is an answer.
 * Answers, button areas and the focus share one index, so their order must agree. An empty
 * optional means only that no window could be made; once one is up, each way out of the loop
 * yields an answer.
 */
#include "platform/message_box_window.h"

#include "platform/console.h"
#include "platform/library_errors.h"
#include "platform/x11_display.h"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <streambuf>
#include <unistd.h>

namespace platform {

namespace {

constexpr unsigned int textSize = 14;
constexpr float padding = 16.f;
constexpr float iconSize = 32.f;
// Limits the text alone. With an icon the text starts at 16 + 32 + 16 = 64, so the window is at
// most 64 + 420 + 16 = 500 wide.
constexpr float maxTextWidth = 420.f;
constexpr float buttonWidth = 88.f;
constexpr float buttonHeight = 28.f;
constexpr float buttonGap = 8.f;

// Tried in this order; the first readable file wins.
const char* const fontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

sf::String fromUtf8(const std::string& text) { return sf::String::fromUtf8(text.begin(), text.end()); }

// Measures with the font and size that the drawing uses, so a line that fits here also fits in the
// window.
float widthOf(const sf::Font& font, const sf::String& line)
{
    return sf::Text(line, font, textSize).getLocalBounds().width;
}

// The text broken into lines no wider than maxTextWidth: at line ends, at
// blanks where possible, inside a word that is wider on its own.
std::vector<sf::String> wrapText(const sf::Font& font, const std::string& text)
{
    std::vector<sf::String> lines;
    std::size_t start = 0;
    for (;;) {
        // Searching bytes for line ends and blanks is sound in UTF-8, because no multi-byte
        // character contains an ASCII byte.
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        sf::String line;
        std::size_t wordStart = 0;
        // The "<=" gives an empty paragraph one pass with an empty word, and takes in the empty
        // word after a trailing blank. After the last word wordStart is size + 1, which ends the
        // loop.
        while (wordStart <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string::npos)
                wordEnd = paragraph.size();
            sf::String word = fromUtf8(paragraph.substr(wordStart, wordEnd - wordStart));
            wordStart = wordEnd + 1;
            // Blanks at the start of a line vanish, while inner ones stay: "a  b" grows from "a"
            // to "a " to "a  b".
            const sf::String joined = line.isEmpty() ? word : line + " " + word;
            if (line.isEmpty() || widthOf(font, joined) <= maxTextWidth) {
                line = joined;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A word wider than the whole line is cut where it has to be.
            while (line.getSize() > 1 && widthOf(font, line) > maxTextWidth) {
                // The whole line is known to be too wide, so the search starts one character
                // shorter. It stops at one character at the least, so each pass shortens the line
                // even when a single character exceeds the limit.
                std::size_t fits = line.getSize() - 1;
                while (fits > 1 && widthOf(font, line.substring(0, fits)) > maxTextWidth)
                    --fits;
                lines.push_back(line.substring(0, fits));
                // The rest stays the current line, so the following words can still join it.
                line = line.substring(fits);
            }
        }
        // Pushed even when empty, which keeps blank lines in the text: "a\n\nb" gives three lines,
        // and an empty text gives one.
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

const char* buttonLabel(MessageBoxAnswer answer) { return answerName(answer); }

// The windowing library's own diagnostics (such as a missing vertical sync)
// would land in the middle of the program's console output; the box's
// thread drops its own while a box is up. Only that thread's: the stream is
// shared, and emptying its buffer for the box raced with the other threads'
// writes and silenced their messages for as long.
class QuietLibraryErrors {
public:
    QuietLibraryErrors() = default;
    QuietLibraryErrors(const QuietLibraryErrors&) = delete;
    QuietLibraryErrors& operator=(const QuietLibraryErrors&) = delete;

private:
    // Has no calls of its own here: the scope of the enclosing object is the span of the silence.
    LibraryErrors::Taken taken_;
};

// glyph points at a string literal, so nothing has to be freed.
struct IconLook {
    sf::Color colour;
    const char* glyph;
};

IconLook iconLook(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error: return {sf::Color(200, 40, 40), "x"};
    case MessageBoxIcon::Warning: return {sf::Color(220, 160, 0), "!"};
    case MessageBoxIcon::Question: return {sf::Color(40, 90, 200), "?"};
    case MessageBoxIcon::Information: return {sf::Color(40, 90, 200), "i"};
    case MessageBoxIcon::None: break;
    }
    return {sf::Color::Transparent, ""};
}

} // namespace

// The order is the order on screen, and the first entry has the focus at the start. The list is
// never empty, which the focus arithmetic relies on when it divides by its size.
std::vector<MessageBoxAnswer> buttonAnswers(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok: return {MessageBoxAnswer::Ok};
    case MessageBoxButtons::OkCancel: return {MessageBoxAnswer::Ok, MessageBoxAnswer::Cancel};
    case MessageBoxButtons::YesNo: return {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
    case MessageBoxButtons::RetryCancel: return {MessageBoxAnswer::Retry, MessageBoxAnswer::Cancel};
    }
    return {MessageBoxAnswer::Ok};
}

// Gives one of buttonAnswers' entries for the same buttons. It does not look at the request's
// defaultAnswer, which is for boxes that nobody can answer.
MessageBoxAnswer dismissAnswer(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok: return MessageBoxAnswer::Ok;
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::RetryCancel: return MessageBoxAnswer::Cancel;
    case MessageBoxButtons::YesNo: return MessageBoxAnswer::No;
    }
    return MessageBoxAnswer::Ok;
}

std::string messageBoxFontPath()
{
    for (const char* candidate : fontCandidates) {
        if (::access(candidate, R_OK) == 0)
            return candidate;
    }
    return "";
}

// The font is looked up first, so without one the display is not tried at all.
bool canShowMessageBoxWindow() { return !messageBoxFontPath().empty() && canOpenX11Display(); }

std::optional<MessageBoxAnswer> showMessageBoxWindow(const MessageBoxRequest& request)
{
    // The windowing library ends the process when it cannot open the display,
    // so that is tried first.
    if (!canShowMessageBoxWindow())
        return std::nullopt;
    // Declared before the window and so destroyed after it: messages from font loading, from
    // creating the window and from closing it all fall within its life.
    const QuietLibraryErrors quiet;
    // Must outlive each sf::Text below, since those keep only a pointer to it.
    sf::Font font;
    // The path is looked up again here, so the file can have gone since the check above.
    if (!font.loadFromFile(messageBoxFontPath()))
        return std::nullopt;

    const std::vector<sf::String> lines = wrapText(font, request.text);
    const float lineSpacing = font.getLineSpacing(textSize);
    float textWidth = 0.f;
    for (const sf::String& line : lines)
        textWidth = std::max(textWidth, widthOf(font, line));
    const IconLook icon = iconLook(request.icon);
    const bool hasIcon = request.icon != MessageBoxIcon::None;
    const float textLeft = hasIcon ? padding * 2 + iconSize : padding;
    const std::vector<MessageBoxAnswer> answers = buttonAnswers(request.buttons);
    // There is one gap fewer than buttons: two buttons take 2 * (88 + 8) - 8 = 184.
    const float buttonsWidth = static_cast<float>(answers.size()) * (buttonWidth + buttonGap) - buttonGap;
    const float textHeight = static_cast<float>(lines.size()) * lineSpacing;
    // The wider of the text row and the button row decides; two buttons need at least 184 + 32 =
    // 216.
    const float width = std::max(textLeft + textWidth + padding, buttonsWidth + padding * 2);
    // The upper row is as high as the taller of icon and text. With an icon and text no higher
    // than 32 this is 16 + 32 + 16 + 28 + 16 = 108.
    const float height = padding + std::max(hasIcon ? iconSize : 0.f, textHeight) + padding + buttonHeight + padding;

    // The style leaves out resizing, so the positions computed once below stay valid while the box
    // is up.
    sf::RenderWindow window(sf::VideoMode(static_cast<unsigned int>(width), static_cast<unsigned int>(height)),
                            fromUtf8(request.caption), sf::Style::Titlebar | sf::Style::Close);
    if (!window.isOpen())
        return std::nullopt;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    window.setPosition(sf::Vector2i(static_cast<int>(desktop.width / 2) - static_cast<int>(width / 2),
                                    static_cast<int>(desktop.height / 2) - static_cast<int>(height / 2)));
    window.requestFocus();

    std::vector<sf::FloatRect> buttonAreas;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The row is aligned to the right. In a window 500 wide, two buttons start at 500 - 16 -
        // 184 = 300 and at 396, and the second ends at 484, one padding from the edge.
        const float left = width - padding - buttonsWidth + static_cast<float>(i) * (buttonWidth + buttonGap);
        buttonAreas.emplace_back(left, height - padding - buttonHeight, buttonWidth, buttonHeight);
    }
    // Index into answers and buttonAreas.
    std::size_t focus = 0;

    // Captures by reference, so each call paints the focus as it is at that moment.
    const auto draw = [&] {
        window.clear(sf::Color(240, 240, 240));
        if (hasIcon) {
            sf::CircleShape circle(iconSize / 2);
            circle.setPosition(padding, padding);
            circle.setFillColor(icon.colour);
            window.draw(circle);
            sf::Text glyph(icon.glyph, font, static_cast<unsigned int>(iconSize * 0.6f));
            glyph.setStyle(sf::Text::Bold);
            const sf::FloatRect bounds = glyph.getLocalBounds();
            // The bounds of a text do not start at its origin; subtracting left and top centres
            // the visible glyph rather than the origin.
            glyph.setPosition(padding + (iconSize - bounds.width) / 2 - bounds.left,
                              padding + (iconSize - bounds.height) / 2 - bounds.top);
            window.draw(glyph);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            sf::Text line(lines[i], font, textSize);
            line.setFillColor(sf::Color::Black);
            line.setPosition(textLeft, padding + static_cast<float>(i) * lineSpacing);
            window.draw(line);
        }
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const sf::FloatRect& area = buttonAreas[i];
            sf::RectangleShape button(sf::Vector2f(area.width, area.height));
            button.setPosition(area.left, area.top);
            button.setFillColor(sf::Color(225, 225, 225));
            // A negative thickness grows the outline inwards, so the focused button keeps its size
            // and stays within its area.
            button.setOutlineThickness(i == focus ? -2.f : -1.f);
            button.setOutlineColor(i == focus ? sf::Color(40, 90, 200) : sf::Color(160, 160, 160));
            window.draw(button);
            sf::Text label(buttonLabel(answers[i]), font, textSize);
            label.setFillColor(sf::Color::Black);
            const sf::FloatRect bounds = label.getLocalBounds();
            label.setPosition(area.left + (area.width - bounds.width) / 2 - bounds.left,
                              area.top + (area.height - bounds.height) / 2 - bounds.top);
            window.draw(label);
        }
        window.display();
    };

    // The next event; false when the window went or a console control event
    // came (the box is then dismissed, so that the program can end).
    const auto nextEvent = [&](sf::Event& event) {
        // Polls instead of blocking in waitEvent, because a console control event does not wake
        // the window. With no window events pending it is noticed after a sleep of about 10 ms;
        // pending window events are handed out first.
        while (window.isOpen()) {
            if (window.pollEvent(event))
                return true;
            if (consoleControlEventSeen())
                return false;
            sf::sleep(sf::milliseconds(10));
        }
        return false;
    };
    std::optional<MessageBoxAnswer> answer;
    sf::Event event;
    while (!answer) {
        draw();
        if (!nextEvent(event))
            break;
        // Works through all queued events before the next redraw, and stops at the first answer so
        // that a later event cannot replace it.
        do {
            if (event.type == sf::Event::Closed) {
                answer = dismissAnswer(request.buttons);
            } else if (event.type == sf::Event::KeyPressed) {
                switch (event.key.code) {
                case sf::Keyboard::Enter:
                case sf::Keyboard::Space: answer = answers[focus]; break;
                case sf::Keyboard::Escape: answer = dismissAnswer(request.buttons); break;
                case sf::Keyboard::Tab:
                case sf::Keyboard::Right: focus = (focus + 1) % answers.size(); break;
                // Adding the size first keeps the unsigned index from going below zero: with two
                // buttons, focus 0 gives (0 + 2 - 1) % 2 = 1.
                case sf::Keyboard::Left: focus = (focus + answers.size() - 1) % answers.size(); break;
                case sf::Keyboard::Y:
                    if (request.buttons == MessageBoxButtons::YesNo)
                        answer = MessageBoxAnswer::Yes;
                    break;
                case sf::Keyboard::N:
                    if (request.buttons == MessageBoxButtons::YesNo)
                        answer = MessageBoxAnswer::No;
                    break;
                default: break;
                }
            } else if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Left) {
                // Releasing the button is what counts. The event's pixels are compared directly
                // with the layout, which works because the view keeps the window's original size.
                const sf::Vector2f point(static_cast<float>(event.mouseButton.x),
                                         static_cast<float>(event.mouseButton.y));
                // The areas do not overlap, so at most one matches; a click in a gap leaves the
                // box open.
                for (std::size_t i = 0; i < buttonAreas.size(); ++i) {
                    if (buttonAreas[i].contains(point))
                        answer = answers[i];
                }
            }
        } while (!answer && window.pollEvent(event));
    }
    window.close();
    // The window went or a control event came. This must be an answer and not an empty optional,
    // or showMessageBox would go on to ask again on the terminal.
    if (!answer)
        return dismissAnswer(request.buttons);
    return answer;
}

} // namespace platform
