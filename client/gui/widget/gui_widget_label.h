#pragma once
// A caption that sizes itself: its height fits one line (paddings + 8) and
// its width grows to the caption's width plus the paddings, never shrinking
// by itself. The value text after the caption and the watched texts grow
// here.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetLabel : public GuiWidget {
public:
    explicit GuiWidgetLabel(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetLabel() override = default;

    // The caption without wrapping, then autoSize.
    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText();
    void setTextMinWidth(const std::int32_t& width);
    std::int32_t getTextMinWidth();
    // 0 left, 1 right within the minimum width.
    void setTextDirection(const std::int32_t& direction);
    void setDrawBackground(const bool& value) { drawBackground_ = value; }
    bool getDrawBackground() const { return drawBackground_; }
    void autoSize();

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void prepare(const float& elapsed) override;

private:
    bool drawBackground_ = true;
};

} // namespace CVAClient
