#pragma once
// Shows the value of its ranging feature as the filled part of a framed
// box, with an optional caption in which "$" stands for the percentage. The
// running mode (stripes for work of unknown length) and the colour by value
// grow here.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetProgressBar : public GuiWidget {
public:
    explicit GuiWidgetProgressBar(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetProgressBar() override = default;

    // The caption, without wrapping; "" without readable feature.
    void setText(const std::string& text);
    std::string getText() const;
    void setRunning(const bool& value) { running_ = value; }
    bool isRunning() const { return running_; }
    void setReverse(const bool& value) { reverse_ = value; }
    bool isReverse() const { return reverse_; }
    void setOrientation(const Orientation& value) { orientation_ = value; }
    Orientation getOrientation() const { return orientation_; }

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void prepare(const float& elapsed) override;

private:
    // The caption with every "$" as the percentage.
    std::string captionText() const;

    bool running_ = false;
    Orientation orientation_ = Orientation::Horizontal;
    bool reverse_ = false;
};

} // namespace CVAClient
