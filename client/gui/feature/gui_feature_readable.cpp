#include "client/gui/feature/gui_feature_readable.h"

#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/chat/chat_factory.h"
#include "client/gui/gui.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/world/item_requests.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>

namespace CVAClient {
namespace {

// Every byte its own code point (0..255), never through a locale.
sf::String latin1(const std::string& text)
{
    sf::String result;
    for (const char c : text)
        result += static_cast<sf::Uint32>(static_cast<unsigned char>(c));
    return result;
}

// What a text object starts with.
const sf::Text& defaultText()
{
    static const sf::Text text;
    return text;
}

GuiFeatureReadable::LinkType linkKind(const char letter)
{
    switch (letter) {
    case 'c': return GuiFeatureReadable::LinkType::Command;
    case 'h': return GuiFeatureReadable::LinkType::Help;
    case 'i': return GuiFeatureReadable::LinkType::Item;
    default: return GuiFeatureReadable::LinkType::None;
    }
}

} // namespace

GuiFeatureReadable::GuiFeatureReadable(GuiWidget* owner)
    : GuiFeature(owner), laidOutTtf_(Gui::trueTypeFont)
{
    setFont(Font::Gui);
}

GuiFeatureReadable::~GuiFeatureReadable()
{
    lines_.clear();
    lineWidths_.clear();
    links_.clear();
    onLinkClickCommand_ = nullptr;
    onLinkClickHelp_ = nullptr;
    onLinkClickItem_ = nullptr;
    onLinkClickUrl_ = nullptr;
    text_.clear();
    owner_ = nullptr;
}

// --- Text and layout -------------------------------------------------------------------------

std::int32_t GuiFeatureReadable::measure(const std::string& text) { return text_width(std::string_view(text)); }

std::string GuiFeatureReadable::normalise(const std::string& text)
{
    static const std::vector<std::string> searches{"\t", "\n\r", "\r\n", "\n", "\r", "__EOL__"};
    static const std::vector<std::string> replacements{" ", "__EOL__", "__EOL__", "__EOL__", "", "\n"};
    // Most texts are one line with nothing to replace: they stay as they are.
    if (text.find_first_of("\t\n\r") == std::string::npos && text.find("__EOL__") == std::string::npos)
        return text;
    return Trellum::replaceAllList(searches, replacements, text);
}

// The width of a line as it grows one byte at a time, each byte measured
// once. In the bitmap font that is the sum of the glyph widths. In TrueType
// it is what sf::Text gives as the line's local bounds, plus 1: the same steps
// in the same float arithmetic as its layout (kerning against the byte
// before, blanks, tabs and line feeds move without ink, the bounds span the
// glyph boxes), with the glyph of each byte and the kerning of each pair
// looked up once per meter. The width never shrinks as a line grows.
class GuiFeatureReadable::LineMeter {
public:
    // A line so far.
    struct Line {
        std::int32_t sum = 0;
        bool empty = true;
        float x = 0.f;
        float minX = 0.f;
        float maxX = 0.f;
        sf::Uint32 previous = 0;
    };

    // The bitmap font: each byte's width is a look-up in the font's table.
    LineMeter() = default;
    // A TrueType font at a character size, as a text object of the default
    // letter spacing draws it (regular style, no outline).
    LineMeter(const sf::Font* font, const unsigned int size) : trueType_(true), font_(font), size_(size)
    {
        if (font_ == nullptr)
            return;
        cache_ = std::make_unique<TrueTypeCache>();
        blank_ = font_->getGlyph(L' ', size_, false).advance;
        letterSpacing_ = (blank_ / 3.f) * (defaultText().getLetterSpacing() - 1.f);
        blank_ += letterSpacing_;
    }

    Line start() const
    {
        Line line;
        line.minX = static_cast<float>(size_);
        return line;
    }

    void add(Line& line, const char c)
    {
        line.empty = false;
        if (!trueType_) {
            line.sum += text_width(std::string_view(&c, 1));
            return;
        }
        const sf::Uint32 code = static_cast<unsigned char>(c);
        if (font_ == nullptr || code == '\r')
            return;
        line.x += kerning(line.previous, code);
        line.previous = code;
        if (code == ' ' || code == '\n' || code == '\t') {
            line.minX = std::min(line.minX, line.x);
            if (code == ' ')
                line.x += blank_;
            else if (code == '\t')
                line.x += blank_ * 4;
            else
                line.x = 0.f;
            line.maxX = std::max(line.maxX, line.x);
            return;
        }
        const Box& box = glyph(code);
        line.minX = std::min(line.minX, line.x + box.left);
        line.maxX = std::max(line.maxX, line.x + box.right);
        line.x += box.advance + letterSpacing_;
    }

    std::int32_t width(const Line& line) const
    {
        if (!trueType_)
            return line.sum;
        if (line.empty || font_ == nullptr)
            return 1;
        return static_cast<std::int32_t>(line.maxX - line.minX) + 1;
    }

    std::int32_t measure(const std::string& text)
    {
        if (!trueType_)
            return text_width(std::string_view(text));
        Line line = start();
        for (const char c : text)
            add(line, c);
        return width(line);
    }

private:
    struct Box {
        float left = 0.f;
        float right = 0.f;
        float advance = 0.f;
        bool known = false;
    };

    const Box& glyph(const sf::Uint32 code)
    {
        Box& box = cache_->boxes[code];
        if (!box.known) {
            const sf::Glyph& found = font_->getGlyph(code, size_, false);
            box.left = found.bounds.left;
            box.right = found.bounds.left + found.bounds.width;
            box.advance = found.advance;
            box.known = true;
        }
        return box;
    }

    // The font's kerning of a pair of bytes; 0 after none.
    float kerning(const sf::Uint32 previous, const sf::Uint32 code)
    {
        if (previous == 0)
            return font_->getKerning(previous, code, size_);
        std::unique_ptr<float[]>& row = cache_->kernings[previous];
        if (!row) {
            row = std::make_unique<float[]>(256);
            std::fill_n(row.get(), 256, std::numeric_limits<float>::quiet_NaN());
        }
        float& value = row[code];
        if (std::isnan(value))
            value = font_->getKerning(previous, code, size_);
        return value;
    }

    bool trueType_ = false;
    const sf::Font* font_ = nullptr;
    unsigned int size_ = 0;
    float blank_ = 0.f;
    float letterSpacing_ = 0.f;
    // The glyphs and kernings of the TrueType font, looked up once per meter;
    // a bitmap meter has none.
    struct TrueTypeCache {
        std::array<Box, 256> boxes{};
        // Rows by the byte before, made when first needed.
        std::array<std::unique_ptr<float[]>, 256> kernings{};
    };
    std::unique_ptr<TrueTypeCache> cache_;
};

// Greedy: a blank ends the line when the blank and the word after it (with
// its own trailing blank) would not fit, and is then dropped; any other byte
// that would not fit starts the next line. Each byte is measured once as it
// joins its line, and once more in the look-ahead of the blank before it.
void GuiFeatureReadable::wrapMeasured(const std::string& raw, const std::int32_t wrapWidth, LineMeter& meter,
                                      std::vector<std::string>& lines)
{
    lines.clear();
    // Most texts are one line that normalising leaves as it is: unwrapped,
    // that line is the text.
    const auto plain = [&raw] {
        return std::none_of(raw.begin(), raw.end(),
                            [](const char c) { return c == '\t' || c == '\n' || c == '\r' || c == '_'; })
               || (raw.find_first_of("\t\n\r") == std::string::npos && raw.find("__EOL__") == std::string::npos);
    };
    if (wrapWidth <= 0 && plain()) {
        if (!raw.empty())
            lines.push_back(raw);
        return;
    }
    const std::string text = normalise(raw);
    if (text.empty())
        return;
    if (wrapWidth <= 0) {
        lines = Trellum::split(text, "\n");
        return;
    }
    using Line = LineMeter::Line;
    std::string line;
    Line measured = meter.start();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool last = i + 1 == text.size();
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            measured = meter.start();
            continue;
        }
        if (c == ' ') {
            Line withBlank = measured;
            meter.add(withBlank, ' ');
            Line trial = withBlank;
            // The next word with its trailing blank; none when a blank follows.
            if (!last && text[i + 1] != ' ') {
                for (std::size_t j = i + 1; j < text.size() && meter.width(trial) <= wrapWidth; ++j) {
                    meter.add(trial, text[j]);
                    if (text[j] == ' ')
                        break;
                }
            }
            if (meter.width(trial) > wrapWidth) {
                lines.push_back(line);
                line.clear();
                measured = meter.start();
            } else {
                line += ' ';
                measured = withBlank;
            }
        } else {
            Line trial = measured;
            meter.add(trial, c);
            if (meter.width(trial) > wrapWidth) {
                lines.push_back(line);
                line.clear();
                trial = meter.start();
                meter.add(trial, c);
            }
            measured = trial;
            line += c;
        }
        if (last)
            lines.push_back(line);
    }
}

std::vector<std::string> GuiFeatureReadable::wrap(const std::string& raw, const std::int32_t& wrapWidth)
{
    LineMeter meter;
    std::vector<std::string> lines;
    wrapMeasured(raw, wrapWidth, meter, lines);
    return lines;
}

std::vector<GuiFeatureReadable::Tag> GuiFeatureReadable::findTags(const std::string& line)
{
    std::vector<Tag> tags;
    std::size_t from = 0;
    while (from < line.size()) {
        const std::size_t begin = line.find("[&", from);
        if (begin == std::string::npos || begin + 2 >= line.size())
            break;
        const char letter = line[begin + 2];
        if (letter < 'a' || letter > 'z') {
            from = begin + 1;
            continue;
        }
        const std::size_t close = line.find(']', begin + 3);
        if (close == std::string::npos)
            break; // no later tag can close either
        if (close == begin + 3) {
            from = begin + 1; // an empty payload
            continue;
        }
        tags.push_back({begin, close + 1, letter, line.substr(begin + 3, close - begin - 3)});
        from = close + 1;
    }
    return tags;
}

void GuiFeatureReadable::setText(const std::string& text, const std::int32_t& wrapWidth)
{
    enabled_ = false;
    lines_.clear();
    lineWidths_.clear();
    text_.clear();
    if (text.empty())
        return;
    enabled_ = true;
    text_ = text;
    wrapWidth_ = wrapWidth;
    layout();
}

void GuiFeatureReadable::setTextFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Trellum::formatArgs(format, args);
    va_end(args);
    if (text.size() > formatLimit)
        text.resize(formatLimit);
    setText(text, 0);
}

// TrueType while the font setting is on and this text is not forced to the
// bitmap font; a text that was never given a font (its asset missing from
// the installation) keeps the bitmap font: a text object without a font
// measures every line one pixel wide and draws nothing, so every caption,
// title and box of the interface would be blank.
bool GuiFeatureReadable::trueTypeMode() const { return Gui::trueTypeFont && !forceBitmap_ && fontGiven_; }

bool GuiFeatureReadable::needsLayout() const { return trueTypeMode() != laidOutTtf_; }

void GuiFeatureReadable::layout()
{
    laidOutTtf_ = trueTypeMode();
    links_.clear();
    LineMeter meter = laidOutTtf_ ? LineMeter(font_, textObjectSize()) : LineMeter();
    wrapMeasured(text_, wrapWidth_, meter, lines_);
    expandLinks(laidOutTtf_, meter);
    lineWidths_.clear();
    width_ = minWidth_;
    height_ = lineHeight_;
    if (lines_.empty())
        return;
    lineWidths_.reserve(lines_.size());
    for (const std::string& line : lines_) {
        const std::int32_t w = meter.measure(line);
        lineWidths_.push_back(w);
        width_ = std::max(width_, w);
    }
    height_ = static_cast<std::int32_t>(lines_.size()) * lineHeight_;
}

void GuiFeatureReadable::expandLinks(const bool& trueType, LineMeter& meter)
{
    if (!linksEnabled_ || lines_.empty())
        return;
    const bool hasTags = text_.find("[&") != std::string::npos && text_.find(']') != std::string::npos;
    if (!hasTags && text_.find(':') == std::string::npos)
        return;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        if (lines_[n].empty())
            continue;
        const std::string wrapped = lines_[n];
        std::int32_t runningX = 0;
        std::size_t previousEnd = 0; // the end of the last tag that became a link
        for (const Tag& tag : findTags(wrapped)) {
            Link link;
            link.kind = linkKind(tag.letter);
            if (link.kind == LinkType::None)
                continue;
            if (link.kind == LinkType::Item) {
                if (!Trellum::isInt32(tag.payload))
                    continue;
                const std::int32_t id = std::stoi(tag.payload);
                if (id < 100)
                    continue;
                link.itemId = id;
            } else {
                link.payload = tag.payload;
            }
            link.display = "[" + tag.payload + "]";
            link.source = wrapped.substr(tag.begin, tag.end - tag.begin);
            lines_[n] = Trellum::replaceAll(link.source, link.display, lines_[n]);
            link.width = meter.measure(link.display);
            link.offset = runningX + meter.measure(wrapped.substr(previousEnd, tag.begin - previousEnd));
            runningX = link.offset + link.width - (trueType ? 2 : 0);
            previousEnd = tag.end;
            link.line = static_cast<std::uint32_t>(n);
            links_.push_back(std::move(link));
        }
    }
}

void GuiFeatureReadable::setWrapWidth(const std::int32_t& value)
{
    wrapWidth_ = value;
    layout();
}

void GuiFeatureReadable::setMinWidth(const std::int32_t& value)
{
    minWidth_ = value;
    layout();
}

void GuiFeatureReadable::setAlignment(const std::int32_t& value)
{
    alignment_ = value;
    layout();
}

void GuiFeatureReadable::setMaxLines(const std::uint32_t& value)
{
    maxLines_ = value;
    layout();
}

void GuiFeatureReadable::setLineHeight(const std::int32_t& value)
{
    lineHeight_ = std::max(value, minimumLineHeight);
    layout();
}

void GuiFeatureReadable::setCharacterSize(const std::uint32_t& value)
{
    characterSize_ = value;
    textObjectSize_ = value;
    if (textObject_)
        textObject_->setCharacterSize(value);
}

std::uint32_t GuiFeatureReadable::textObjectSize() const
{
    return textObjectSize_.value_or(defaultText().getCharacterSize());
}

sf::Text& GuiFeatureReadable::textObject()
{
    if (!textObject_) {
        textObject_ = std::make_unique<sf::Text>();
        if (font_ != nullptr)
            textObject_->setFont(*font_);
        if (textObjectSize_)
            textObject_->setCharacterSize(*textObjectSize_);
    }
    return *textObject_;
}

std::string GuiFeatureReadable::getLine(const std::size_t& index) const
{
    return index < lines_.size() ? lines_[index] : std::string();
}

std::int32_t GuiFeatureReadable::getLineWidth(const std::size_t& index) const
{
    return index < lineWidths_.size() ? lineWidths_[index] : -1;
}

void GuiFeatureReadable::setSelectedLine(const std::uint32_t& index)
{
    if (lines_.empty())
        return;
    if (index < lines_.size() || index == static_cast<std::uint32_t>(-1))
        selectedLine_ = index;
}

std::string GuiFeatureReadable::getSelectedLineText() const
{
    return selectedLine_ < lines_.size() ? lines_[selectedLine_] : std::string();
}

// --- Fonts -----------------------------------------------------------------------------------

void GuiFeatureReadable::setFont(const Font& font)
{
    const char* name = nullptr;
    switch (font) {
    case Font::Gui: name = "font_gui"; break;
    case Font::Mono: name = "font_mono"; break;
    case Font::Sans: name = "font_sans"; break;
    case Font::Serif: name = "font_serif"; break;
    default: return;
    }
    if (!AssetProvider::exists())
        return;
    setFont(AssetProvider::get<AssetTextFont>(name, true));
}

void GuiFeatureReadable::setFont(AssetTextFont* asset)
{
    if (asset == nullptr)
        return;
    if (asset->getMeta() != nullptr && asset->getMeta()->getSize() > 0)
        characterSize_ = static_cast<std::uint32_t>(asset->getMeta()->getSize());
    if (asset->getFont() != nullptr)
        setFont(*asset->getFont());
}

void GuiFeatureReadable::setFont(const sf::Font& font)
{
    font_ = &font;
    textObjectSize_ = characterSize_;
    if (textObject_) {
        textObject_->setFont(font);
        textObject_->setCharacterSize(characterSize_);
    }
    fontGiven_ = true;
}

const sf::Font* GuiFeatureReadable::getFont() const { return font_; }

// --- Scrolling -------------------------------------------------------------------------------

std::uint32_t GuiFeatureReadable::scrollMax() const
{
    const std::size_t page = std::max<std::uint32_t>(visibleLines_, 1);
    return lines_.size() > page ? static_cast<std::uint32_t>(lines_.size() - page) : 0;
}

namespace {

std::uint32_t modifiedStep(const std::uint32_t& step, const bool& withModifiers, const std::uint32_t& page)
{
    if (!withModifiers)
        return step;
    const KeyboardModifiers keys = GuiKeyboard::modifiers();
    if (keys.shift)
        return page / 2;
    if (keys.control)
        return page;
    if (keys.alt)
        return 2 * page;
    return step;
}

} // namespace

void GuiFeatureReadable::scrollDown(const std::uint32_t& step, const bool& withModifiers)
{
    const std::uint64_t target =
        static_cast<std::uint64_t>(firstVisibleLine_) + modifiedStep(step, withModifiers, visibleLines_);
    firstVisibleLine_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(target, scrollMax()));
}

void GuiFeatureReadable::scrollUp(const std::uint32_t& step, const bool& withModifiers)
{
    const std::uint32_t by = modifiedStep(step, withModifiers, visibleLines_);
    firstVisibleLine_ = firstVisibleLine_ > by ? std::min(firstVisibleLine_ - by, scrollMax()) : 0;
}

// --- Drawing and links -----------------------------------------------------------------------

void GuiFeatureReadable::linkBox(const Link& link, std::int32_t& left, std::int32_t& width,
                                 std::int32_t& size) const
{
    size = laidOutTtf_ ? static_cast<std::int32_t>(textObjectSize()) - 2 : 8;
    left = link.x + link.offset + (laidOutTtf_ ? 0 : 1);
    width = link.width - (laidOutTtf_ ? 2 : 4);
}

std::size_t GuiFeatureReadable::visibleEnd() const
{
    std::size_t end = lines_.size();
    if (maxLines_ != 0)
        end = std::min<std::size_t>(end, maxLines_);
    if (visibleLines_ != 0)
        end = std::min<std::size_t>(end, static_cast<std::size_t>(firstVisibleLine_) + visibleLines_);
    return end;
}

void GuiFeatureReadable::draw(const int& x, const int& y, const sf::Color& colour)
{
    if (!enabled_ || owner_ == nullptr || !owner_->isVisible() || colour.a < 1 || lines_.empty())
        return;
    GuiProfiler::countFeature(GuiProfiler::Phase::Draw);
    if (needsLayout())
        layout();
    if (owner_->getCompositor() != Compositor::Simple || lines_.empty())
        return;
    if (laidOutTtf_)
        textObject().setFillColor(colour);
    const std::size_t end = visibleEnd();
    for (std::size_t i = firstVisibleLine_; i < end; ++i) {
        if (lines_[i].empty())
            continue;
        int lineX = x;
        if (alignment_ == 1 && lineWidths_[i] < minWidth_)
            lineX += minWidth_ - lineWidths_[i];
        const int lineY = y + static_cast<int>(i - firstVisibleLine_) * lineHeight_;
        // A masked text (a password) draws one frame, 6 pixels high, on its
        // first visible line in place of the text, and nothing else.
        if (obfuscated_) {
            if (i == firstVisibleLine_)
                Gui::drawFrame(lineX + 1, lineY + 1, lineWidths_[i] - 2, 6, colour);
            continue;
        }
        if (laidOutTtf_) {
            sf::Text& object = textObject();
            object.setString(latin1(lines_[i]));
            object.setPosition(static_cast<float>(lineX), static_cast<float>(lineY - 2));
            GuiDrawSink::current().trueTypeText(object);
        } else {
            Gui::drawText(lines_[i], lineX, lineY, colour, true);
        }
        if (!linksEnabled_)
            continue;
        for (Link& link : links_) {
            if (link.line != i || link.kind == LinkType::None)
                continue;
            link.x = lineX;
            link.y = lineY;
            std::int32_t left = 0;
            std::int32_t w = 0;
            std::int32_t s = 0;
            linkBox(link, left, w, s);
            if (link.hovered)
                Gui::drawRect(left, lineY, w, s + 2, sf::Color(colour.r, colour.g, colour.b, 63));
            const float underline = static_cast<float>(lineY + s) + 1.5f;
            GuiDrawSink::current().lineFloat(static_cast<float>(left) + 0.5f, underline,
                                             static_cast<float>(left + w) + 0.5f, underline, colour);
        }
    }
}

void GuiFeatureReadable::update(const float&, GuiEvent& event)
{
    const sf::Event::EventType type = event.getEvent().type;
    if (event.isHandled() || (type != sf::Event::MouseMoved && type != sf::Event::MouseButtonReleased)
        || !canAct() || !linksEnabled_ || links_.empty())
        return;
    // Where the move or the release was made, not where the pointer is when
    // the frame reads it. The pointer read live lags the event or has moved
    // on: a player who clicks a link and moves away in the same frame, or a
    // pointer query answered before the server moved the pointer, found no
    // link under the release, and most clicks on a link did nothing.
    const sf::Event& raw = event.getEvent();
    const sf::Vector2i mouse = type == sf::Event::MouseMoved ? sf::Vector2i(raw.mouseMove.x, raw.mouseMove.y)
                                                              : sf::Vector2i(raw.mouseButton.x, raw.mouseButton.y);
    const std::size_t end = visibleEnd();
    for (std::size_t i = firstVisibleLine_; i < end; ++i) {
        if (lines_[i].empty())
            continue;
        for (std::size_t k = 0; k < links_.size(); ++k) {
            if (links_[k].line != i || links_[k].kind == LinkType::None || links_[k].x < 0 || links_[k].y < 0)
                continue;
            std::int32_t left = 0;
            std::int32_t w = 0;
            std::int32_t s = 0;
            linkBox(links_[k], left, w, s);
            if (!Gui::rectContains(left, links_[k].y, w, s + 2, mouse.x, mouse.y, true)) {
                links_[k].hovered = false;
                continue;
            }
            links_[k].hovered = true;
            if (type == sf::Event::MouseButtonReleased) {
                event.setHandled(true);
                const Link link = links_[k]; // a callback may lay the text out again
                dispatch(link, event);
                if (k >= links_.size())
                    return;
            }
        }
    }
}

namespace {

// The kind's callback through a copy (it may replace itself), else the default.
template <typename Callback, typename Value, typename Default>
void runLink(const Callback& stored, GuiFeatureReadable* feature, const Value& value, GuiEvent& event,
             Default fallback)
{
    if (!stored) {
        fallback(value);
        return;
    }
    const Callback callback = stored;
    callback(feature, value, event);
}

} // namespace

void GuiFeatureReadable::dispatch(const Link& link, GuiEvent& event)
{
    switch (link.kind) {
    case LinkType::Command: runLink(onLinkClickCommand_, this, link.payload, event, defaultLinkClickCommand); break;
    case LinkType::Help: runLink(onLinkClickHelp_, this, link.payload, event, defaultLinkClickHelp); break;
    case LinkType::Item: runLink(onLinkClickItem_, this, link.itemId, event, defaultLinkClickItem); break;
    case LinkType::Url: runLink(onLinkClickUrl_, this, link.payload, event, defaultLinkClickUrl); break;
    default: break;
    }
}

void GuiFeatureReadable::defaultLinkClickCommand(const std::string& payload) { ChatFactory::execute(payload); }

void GuiFeatureReadable::defaultLinkClickHelp(const std::string& payload)
{
    if (Gui::InfoHelp != nullptr) {
        Gui::InfoHelp->build();
        Gui::InfoHelp->openPage(payload, GuiWindowInfoHelp::Showing::Keep);
        return;
    }
    GuiWindowDialog::showMessage("Help window is not available!", "Error", DialogType::Error,
                                 DialogButtons::Default, nullptr, 0.0f);
}

void GuiFeatureReadable::defaultLinkClickItem(const std::int32_t& itemId) { requestItem(itemId); }

void GuiFeatureReadable::defaultLinkClickUrl(const std::string&)
{
    GuiWindowDialog::showMessage("defaultLinkClickUrl() not implemented!", "Warning", DialogType::Warning,
                                 DialogButtons::Default, nullptr, 0.0f);
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Sure?", "Warning", DialogType::Warning, DialogButtons::YesNo, nullptr, 0.0f);
    if (dialog == nullptr)
        return;
    dialog->setOnButtonA([](GuiWidgetButton*, GuiEvent&) { std::fputs("Pressed A\n", stdout); });
    dialog->setOnButtonB([](GuiWidgetButton*, GuiEvent&) { std::fputs("Pressed B\n", stdout); });
}

} // namespace CVAClient
