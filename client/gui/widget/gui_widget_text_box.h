#pragma once
// The one-line input field: typed characters are appended, Backspace
// removes the last one and Delete clears the field; only the first line of
// a text is kept. Shown in a window, it makes that window active whenever
// it is shown. Validation patterns, the clipboard keys and the cursor grow
// here.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetTextBox : public GuiWidget {
public:
    explicit GuiWidgetTextBox(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetTextBox() override = default;

    // Keeps the first non-empty line; a text without one changes nothing.
    void setText(const std::string& text);
    std::string getText() const;
    // At least 14 high; the text wraps at the inner width.
    void fitText();

    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    void setHeight(const std::int32_t& height) override;
    void setWidth(const std::int32_t& width) override;
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
};

} // namespace CVAClient
