#pragma once
// A tooltip: a framed text box, or a widget of its own, that shows beside
// the mouse pointer once the pointer has rested on the owner for a number
// of Execute phases. Only the tooltip in Current::tooltip shows; the root
// draws it after every layer but the cursor.

#include "client/gui/feature/gui_feature.h"
#include "client/gui/gui_enums.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace CVAClient {

class GuiEvent;
class GuiFeatureReadable;

class GuiFeatureTooltip : public GuiFeature {
public:
    static constexpr std::int32_t defaultDelay = 50;

    explicit GuiFeatureTooltip(GuiWidget* owner);
    ~GuiFeatureTooltip();

    void prepare(const float& elapsed);
    void update(const float& elapsed, GuiEvent& event);
    void execute(const float& elapsed);
    // Draws the tooltip while it is Current::tooltip.
    void drawCurrent(const float& elapsed);
    // Moves a box of that size from the pointer (x, y) by the offsets (or
    // to the other side), then back inside the tooltips layer.
    void place(const std::int32_t& width, const std::int32_t& height, std::int32_t& x, std::int32_t& y) const;

    // An empty text disables the tooltip and keeps the old text. The text is
    // laid out when the tooltip is first asked about it (most tooltips are
    // never shown), with the wrap width it has then.
    void setText(const std::string& text);
    // printf-style; the result is cut to its first 2047 bytes. Pass literal
    // formats only.
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText() const;
    void setWrapWidth(const std::int32_t& value);
    std::int32_t getWrapWidth() const;
    void setLineHeight(const std::int32_t& value);
    std::int32_t getLineHeight() const;
    GuiFeatureReadable* getReadable() const { return &laidOut(); }
    // A widget shown instead of the text box (not owned); null for none.
    void setContent(GuiWidget* widget);
    GuiWidget* getContent() const { return content_; }

    // Negative values become 0.
    void setDelay(const std::int32_t& value) { delay_ = value < 0 ? 0 : value; }
    std::int32_t getDelay() const { return delay_; }
    void setPadding(const std::int32_t& value) { padding_ = value < 0 ? 0 : value; }
    std::int32_t getPadding() const { return padding_; }
    void setOffset(const std::int32_t& x, const std::int32_t& y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    void setOffsetX(const std::int32_t& value) { offsetX_ = value; }
    void setOffsetY(const std::int32_t& value) { offsetY_ = value; }
    std::int32_t getOffsetX() const { return offsetX_; }
    std::int32_t getOffsetY() const { return offsetY_; }
    // Left opens the box left of the pointer, anything else right of it;
    // Top above it, anything else below.
    void setPlaceHorizontal(const AlignmentHorizontal& value) { placeHorizontal_ = value; }
    void setPlaceVertical(const AlignmentVertical& value) { placeVertical_ = value; }
    AlignmentHorizontal getPlaceHorizontal() const { return placeHorizontal_; }
    AlignmentVertical getPlaceVertical() const { return placeVertical_; }

    // A colour other than Transparent takes the opacity as its alpha.
    void setBackgroundColor(const sf::Color& colour);
    void setBorderColor(const sf::Color& colour);
    void setTextColor(const sf::Color& colour);
    sf::Color getBackgroundColor() const { return backgroundColor_; }
    sf::Color getBorderColor() const { return borderColor_; }
    sf::Color getTextColor() const { return textColor_; }
    // Percent, held within 0..100; recomputes the alpha of the colours.
    void setOpacity(const std::int32_t& value);
    std::int32_t getOpacity() const { return opacity_; }

    bool isShown() const { return shown_; }
    // Stops being the current tooltip once its owner is no longer under the
    // pointer; the root asks it after the execute phase.
    void leaveUnlessOwnerUnderPointer();
    std::int32_t getHoverFrames() const { return hoverFrames_; }

private:
    // Enabled, with an owner visible through its chain, and a line or a
    // content widget.
    bool isActive() const;
    // Hovered, and not on the move that left it.
    bool ownerUnderPointer() const;
    bool hasSomething() const;
    sf::Color withOpacity(const sf::Color& colour) const;
    void leaveCurrent();

    AlignmentHorizontal placeHorizontal_ = AlignmentHorizontal::Right;
    AlignmentVertical placeVertical_ = AlignmentVertical::Bottom;
    sf::Color backgroundColor_;
    sf::Color borderColor_;
    sf::Color textColor_;
    std::int32_t delay_ = defaultDelay;
    std::int32_t hoverFrames_ = 0;
    std::int32_t offsetX_ = 24;
    std::int32_t offsetY_ = 24;
    std::int32_t opacity_ = 100;
    std::int32_t padding_ = 4;
    // The text with its pending text, if any, laid out.
    GuiFeatureReadable& laidOut() const;

    std::unique_ptr<GuiFeatureReadable> text_;
    // A text given but not laid out yet, and the wrap width it takes.
    mutable std::string pendingText_;
    mutable std::int32_t pendingWrapWidth_ = 0;
    mutable bool pending_ = false;
    bool shown_ = false;
    GuiWidget* content_ = nullptr;
};

} // namespace CVAClient
