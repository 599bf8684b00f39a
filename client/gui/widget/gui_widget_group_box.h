#pragma once
// A frame around child widgets with a caption set into its top edge.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetGroupBox : public GuiWidget {
public:
    // Enabled and shown, with its accessible, collectable, colorizable and
    // readable features on, and no caption.
    explicit GuiWidgetGroupBox(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetGroupBox() override = default;

    // The caption, without wrapping.
    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText() const;
    bool isCaptionEmpty() const { return captionEmpty_; }

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void update(const float& elapsed, GuiEvent& event) override;

private:
    bool captionEmpty_ = true;
};

} // namespace CVAClient
