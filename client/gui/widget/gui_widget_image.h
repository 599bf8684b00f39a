#pragma once
// A picture (the texturable feature) that can be clicked: a click plays
// "sound_click1" unless muted, then calls onImageClick. Without a picture
// it shows "..." in its middle.

#include "client/gui/widget/gui_widget.h"

#include <functional>
#include <string>

namespace CVAClient {

class GuiWidgetImage : public GuiWidget {
public:
    using Callback = std::function<void(GuiWidgetImage*, GuiEvent&)>;

    // Enabled and shown, 16 x 16; its colours come at the first draw.
    explicit GuiWidgetImage(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetImage() override;

    void setOnImageClick(Callback callback) { onImageClick = std::move(callback); }
    Callback getOnImageClick() const { return onImageClick; }
    // The sound unless muted, then the callback.
    void callOnImageClick(GuiEvent& event);

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

private:
    Callback onImageClick;
};

} // namespace CVAClient
