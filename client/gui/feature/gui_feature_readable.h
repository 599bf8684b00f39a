#pragma once
// The text of a widget: it keeps the text, breaks it into lines at a wrap
// width, measures each line, turns link tags into clickable links, draws the
// visible lines and scrolls them.
//
// Line ends of any kind (CR LF, LF CR, LF) become one, a lone CR vanishes and
// a tab becomes a blank. Lines are measured and drawn in TrueType while the
// GUI's TrueType switch is on, this feature does not force the bitmap font
// and a font was given to it; otherwise in the bitmap font. A change of that
// mode lays the text out again at the next draw.
//
// Link tags: "[&" + one letter a..z + a payload of one or more characters
// other than "]" + "]". "c" is a chat command, "h" a help page, "i" an item
// id (a 32-bit number of at least 100); every other tag stays text. Tags are
// found only while links are enabled, and only the text the client ships
// (help pages) enables them: a command link runs any chat line in the
// player's name. Every layout forgets the links of the earlier text.

#include "client/gui/feature/gui_feature.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sf {
class Font;
class Text;
}

namespace CVAClient {

class AssetTextFont;
class GuiEvent;
enum class Font : std::int32_t;

class GuiFeatureReadable : public GuiFeature {
public:
    enum class LinkType : std::int32_t { None = 0, Command = 1, Help = 2, Item = 3, Url = 4 };

    struct Link {
        virtual ~Link() = default;
        bool hovered = false;
        std::uint32_t line = 0;
        std::int32_t offset = 0; // x of the display text from the line's start
        std::int32_t width = 0;  // width of the display text
        std::int32_t x = -1;     // the line's screen position at the last draw; -1 until drawn
        std::int32_t y = -1;
        std::int32_t itemId = 0;
        std::string payload; // empty for item links
        std::string display; // "[" + payload text + "]"
        std::string source;  // the whole tag
        LinkType kind = LinkType::None;
    };

    // (feature, payload, event) for command, help and url links; (feature,
    // item id, event) for item links.
    using LinkCallback = std::function<void(GuiFeatureReadable*, const std::string&, GuiEvent&)>;
    using ItemLinkCallback = std::function<void(GuiFeatureReadable*, const std::int32_t&, GuiEvent&)>;

    static constexpr std::int32_t minimumLineHeight = 12;
    // The longest text setTextFormat keeps.
    static constexpr std::size_t formatLimit = 2047;

    explicit GuiFeatureReadable(GuiWidget* owner);
    ~GuiFeatureReadable();

    // Link hovering and clicking on mouse moves and button releases.
    void update(const float& elapsed, GuiEvent& event);
    // Draws the visible lines with their top-left corner at (x, y); nothing
    // while disabled, for an owner hidden through its chain, a colour of
    // alpha 0 or without lines.
    void draw(const int& x, const int& y, const sf::Color& colour);

    // Disables the feature and empties text and lines; a non-empty text is
    // then stored with the wrap width (0 or less: no wrapping), enables the
    // feature and is laid out. An empty text keeps the laid-out size.
    void setText(const std::string& text, const std::int32_t& wrapWidth = 0);
    // printf-style; the result is cut to its first formatLimit bytes. Pass
    // literal formats only.
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText() const { return text_; }
    void layout();
    // Whether the current TrueType mode differs from the one the lines were
    // measured in.
    bool needsLayout() const;

    // These lay the text out again.
    void setWrapWidth(const std::int32_t& value);
    void setMinWidth(const std::int32_t& value);
    // 0 left, 1 right within the minimum width.
    void setAlignment(const std::int32_t& value);
    void setMaxLines(const std::uint32_t& value);
    // Values below 12 become 12.
    void setLineHeight(const std::int32_t& value);
    // These only store.
    void setVisibleLines(const std::uint32_t& value) { visibleLines_ = value; }
    void setForceBitmap(const bool& value) { forceBitmap_ = value; }
    void setLinksEnabled(const bool& value) { linksEnabled_ = value; }
    void setObfuscated(const bool& value) { obfuscated_ = value; }
    void setCharacterSize(const std::uint32_t& value);
    void setFirstVisibleLine(const std::uint32_t& value) { firstVisibleLine_ = value; }

    std::int32_t getWrapWidth() const { return wrapWidth_; }
    std::int32_t getMinWidth() const { return minWidth_; }
    std::int32_t getAlignment() const { return alignment_; }
    std::uint32_t getMaxLines() const { return maxLines_; }
    std::int32_t getLineHeight() const { return lineHeight_; }
    std::uint32_t getVisibleLines() const { return visibleLines_; }
    bool getForceBitmap() const { return forceBitmap_; }
    bool getLinksEnabled() const { return linksEnabled_; }
    bool getObfuscated() const { return obfuscated_; }
    bool isObfuscated() const { return obfuscated_; }
    std::uint32_t getCharacterSize() const { return characterSize_; }
    std::uint32_t getFirstVisibleLine() const { return firstVisibleLine_; }
    // The field itself, for a watch that follows the scrolling.
    std::uint32_t* getFirstVisibleLineAddress() { return &firstVisibleLine_; }
    bool getLaidOutTtf() const { return laidOutTtf_; }
    bool getDebug() const { return debug_; }
    sf::Color getDebugColor() const { return debugColor_; }

    const std::vector<std::string>& getLines() const { return lines_; }
    const std::vector<std::int32_t>& getLineWidths() const { return lineWidths_; }
    const std::vector<Link>& getLinks() const { return links_; }
    // Empty / -1 when there is no such line.
    std::string getLine(const std::size_t& index) const;
    std::int32_t getLineWidth(const std::size_t& index) const;
    // Ignored without lines; accepts an index below the line count or -1.
    void setSelectedLine(const std::uint32_t& index);
    std::uint32_t getSelectedLine() const { return selectedLine_; }
    std::string getSelectedLineText() const;
    // The laid-out size: the widest line (at least the minimum width), and
    // max(1, lines) x line height.
    std::int32_t getWidth() const { return width_; }
    std::int32_t getHeight() const { return height_; }

    // "font_gui", "font_mono", "font_sans", "font_serif", if registered; a
    // missing asset changes nothing. None lays out again.
    void setFont(const Font& font);
    void setFont(AssetTextFont* asset);
    void setFont(const sf::Font& font);
    const sf::Font* getFont() const;

    // Scrolling. With modifiers, Shift gives half a page, else Control a
    // page, else Alt two pages, instead of the step.
    std::uint32_t scrollMax() const;
    void scrollDown(const std::uint32_t& step, const bool& withModifiers);
    void scrollUp(const std::uint32_t& step, const bool& withModifiers);
    void scrollToEnd() { firstVisibleLine_ = scrollMax(); }
    void scrollToTop() { firstVisibleLine_ = 0; }

    void setOnLinkClickCommand(LinkCallback callback) { onLinkClickCommand_ = std::move(callback); }
    void setOnLinkClickHelp(LinkCallback callback) { onLinkClickHelp_ = std::move(callback); }
    void setOnLinkClickItem(ItemLinkCallback callback) { onLinkClickItem_ = std::move(callback); }
    void setOnLinkClickUrl(LinkCallback callback) { onLinkClickUrl_ = std::move(callback); }
    LinkCallback getOnLinkClickCommand() const { return onLinkClickCommand_; }
    LinkCallback getOnLinkClickHelp() const { return onLinkClickHelp_; }
    ItemLinkCallback getOnLinkClickItem() const { return onLinkClickItem_; }
    LinkCallback getOnLinkClickUrl() const { return onLinkClickUrl_; }
    // What a click does when the kind has no callback.
    static void defaultLinkClickCommand(const std::string& payload);
    static void defaultLinkClickHelp(const std::string& payload);
    static void defaultLinkClickItem(const std::int32_t& itemId);
    static void defaultLinkClickUrl(const std::string& payload);

    // The width of a text in the bitmap font.
    static std::int32_t measure(const std::string& text);
    // Line ends made one line feed, lone CRs dropped, tabs made blanks.
    static std::string normalise(const std::string& text);
    // The lines of a text at a wrap width in the bitmap font, as the layout
    // makes them. Linear in the text's length.
    static std::vector<std::string> wrap(const std::string& text, const std::int32_t& wrapWidth);
    // A link tag found in a text: [begin, end) and its letter and payload.
    struct Tag {
        std::size_t begin = 0;
        std::size_t end = 0;
        char letter = 0;
        std::string payload;
    };
    // The tags of a line, left to right, without overlap; the payload ends at
    // the first "]". Linear in the line's length.
    static std::vector<Tag> findTags(const std::string& line);

private:
    bool trueTypeMode() const;
    // Past the last line drawn and hit: within the line limit and the
    // visible rows from the first visible line.
    std::size_t visibleEnd() const;
    class LineMeter;
    // The lines replace those in lines, whose room is kept.
    static void wrapMeasured(const std::string& text, std::int32_t wrapWidth, LineMeter& meter,
                             std::vector<std::string>& lines);
    // The text object of the TrueType drawing, made on first use: most
    // texts are never drawn in TrueType.
    sf::Text& textObject();
    // Its character size, made or not.
    std::uint32_t textObjectSize() const;
    void expandLinks(const bool& trueType, LineMeter& meter);
    // The hover fill of a link: left, width and the text height s.
    void linkBox(const Link& link, std::int32_t& left, std::int32_t& width, std::int32_t& size) const;
    void dispatch(const Link& link, GuiEvent& event);

    static constexpr bool debug_ = false;
    sf::Color debugColor_ = sf::Color::Transparent;
    std::int32_t alignment_ = 0;
    bool laidOutTtf_ = false;
    std::unique_ptr<sf::Text> textObject_;
    // What the text object takes when it is made.
    const sf::Font* font_ = nullptr;
    std::optional<std::uint32_t> textObjectSize_;
    bool fontGiven_ = false;
    bool forceBitmap_ = false;
    std::uint32_t characterSize_ = 10;
    std::int32_t height_ = 0;
    std::uint32_t visibleLines_ = 0;
    std::int32_t lineHeight_ = minimumLineHeight;
    std::vector<std::string> lines_;
    std::uint32_t maxLines_ = 0;
    std::vector<std::int32_t> lineWidths_;
    std::vector<Link> links_;
    bool linksEnabled_ = false;
    bool obfuscated_ = false;
    std::uint32_t firstVisibleLine_ = 0;
    LinkCallback onLinkClickCommand_;
    LinkCallback onLinkClickHelp_;
    ItemLinkCallback onLinkClickItem_;
    LinkCallback onLinkClickUrl_;
    std::uint32_t selectedLine_ = static_cast<std::uint32_t>(-1);
    std::string text_;
    std::int32_t width_ = 0;
    std::int32_t wrapWidth_ = 0;
    std::int32_t minWidth_ = 0;
};

} // namespace CVAClient
