#pragma once
// The text of a widget: it keeps the text, breaks it into lines at a wrap
// width, measures each line with the bitmap font's glyph widths and draws
// the visible lines. Line ends of any kind (CR LF, LF CR, LF) become one,
// a lone CR vanishes and a tab becomes a blank. Links and the TrueType path
// grow here.

#include "client/gui/feature/gui_feature.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

class GuiEvent;

class GuiFeatureReadable : public GuiFeature {
public:
    explicit GuiFeatureReadable(GuiWidget* owner) : GuiFeature(owner) {}
    ~GuiFeatureReadable();

    void update(const float&, GuiEvent&) {}
    // Draws the visible lines with their top-left corner at (x, y); nothing
    // while disabled, for an owner hidden through its chain, a colour of
    // alpha 0 or without lines.
    void draw(const int& x, const int& y, const sf::Color& colour);

    // Disables the feature and empties text and lines; a non-empty text is
    // then stored with the wrap width (0 or less: no wrapping), enables the
    // feature and is laid out.
    void setText(const std::string& text, const std::int32_t& wrapWidth = 0);
    std::string getText() const { return text_; }
    void layout();

    void setWrapWidth(const std::int32_t& value);
    std::int32_t getWrapWidth() const { return wrapWidth_; }
    void setMinWidth(const std::int32_t& value);
    std::int32_t getMinWidth() const { return minWidth_; }
    // 0 left, 1 right within the minimum width.
    void setAlignment(const std::int32_t& value);
    std::int32_t getAlignment() const { return alignment_; }
    // Values below 12 become 12.
    void setLineHeight(const std::int32_t& value);
    std::int32_t getLineHeight() const { return lineHeight_; }
    void setVisibleLines(const std::uint32_t& value) { visibleLines_ = value; }
    std::uint32_t getVisibleLines() const { return visibleLines_; }
    void setFirstVisibleLine(const std::uint32_t& value) { firstVisibleLine_ = value; }
    std::uint32_t getFirstVisibleLine() const { return firstVisibleLine_; }

    const std::vector<std::string>& getLines() const { return lines_; }
    const std::vector<std::int32_t>& getLineWidths() const { return lineWidths_; }
    // Empty / -1 when there is no such line.
    std::string getLine(const std::size_t& index) const;
    std::int32_t getLineWidth(const std::size_t& index) const;
    // The laid-out size: the widest line (at least the minimum width), and
    // max(1, lines) x line height.
    std::int32_t getWidth() const { return width_; }
    std::int32_t getHeight() const { return height_; }

    // The width of a text in the bitmap font.
    static std::int32_t measure(const std::string& text);
    // The lines of a text at a wrap width, as the layout makes them.
    static std::vector<std::string> wrap(const std::string& text, const std::int32_t& wrapWidth);

private:
    std::int32_t alignment_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t visibleLines_ = 0;
    std::int32_t lineHeight_ = 12;
    std::vector<std::string> lines_;
    std::vector<std::int32_t> lineWidths_;
    std::uint32_t firstVisibleLine_ = 0;
    std::string text_;
    std::int32_t width_ = 0;
    std::int32_t wrapWidth_ = 0;
    std::int32_t minWidth_ = 0;
};

} // namespace CVAClient
