#pragma once
// A read-only block of text that wraps to its inner width and scrolls by
// lines with the wheel and the keys (help pages, descriptions, changelogs),
// framed, with a thin line that shows the scroll position. Every size
// change and every new text wraps again and scrolls back to the top.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetScrollBar;

class GuiWidgetTextBlock : public GuiWidget {
public:
    explicit GuiWidgetTextBlock(const std::string& name, GuiWidget* parent = nullptr);
    // Detaches the scroll bar attached to it.
    ~GuiWidgetTextBlock() override;

    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText();
    // Wraps and lays out again, then shows from that line (at most the last
    // page).
    void scrollTo(const std::uint32_t& firstLine);
    // 0 none, 1 a line inside the right edge, 2 inside both edges; other
    // values are ignored.
    void setScrollIndicator(const std::int32_t& value);
    std::int32_t getScrollIndicator() const { return scrollIndicator_; }
    // The scroll bar attached to this block (not owned); set by the bar.
    void setScrollBar(GuiWidgetScrollBar* bar) { scrollBar_ = bar; }
    GuiWidgetScrollBar* getScrollBar() const { return scrollBar_; }

    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    std::pair<std::int32_t, std::int32_t> getSize() const override;
    void setHeight(const std::int32_t& height) override;
    std::int32_t getHeight() const override;
    void setWidth(const std::int32_t& width) override;
    std::int32_t getWidth() const override;
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

private:
    // The wrap width and the visible lines from the inner size.
    void fitReadable();

    std::int32_t scrollIndicator_ = 1;
    GuiWidgetScrollBar* scrollBar_ = nullptr;
};

} // namespace CVAClient
