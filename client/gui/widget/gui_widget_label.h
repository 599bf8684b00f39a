#pragma once
// A caption and, optionally, a value after it ("Name: " then the name),
// each with its own colour, minimum width and alignment; either can follow
// a watched variable and refresh itself when the variable changes. The
// label sizes itself: its height fits one line (paddings + 8) and its width
// grows to the caption's width plus the value's width plus the paddings,
// never shrinking by itself.

#include "client/gui/widget/gui_widget.h"

#include <string>

namespace CVAClient {

class GuiWidgetLabel : public GuiWidget {
public:
    explicit GuiWidgetLabel(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetLabel() override;

    // The caption without wrapping, then autoSize.
    void setText(const std::string& text);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText();
    void setTextMinWidth(const std::int32_t& width);
    std::int32_t getTextMinWidth();
    // 0 left, 1 right within the minimum width.
    void setTextDirection(const std::int32_t& direction);
    std::int32_t getTextDirection();

    // The value without wrapping, in its own colour, then autoSize.
    void setValue(const std::string& text);
    void setValueFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getValue();
    void setValueMinWidth(const std::int32_t& width);
    std::int32_t getValueMinWidth();
    void setValueDirection(const std::int32_t& direction);
    std::int32_t getValueDirection();

    // The value's features, made on first use.
    GuiFeatureColorizable* getColorizableValue();
    GuiFeatureReadable* getReadableValue();
    GuiFeatureWatchable* getWatchableValue();
    bool hasColorizableValue() const { return colorizableValue_ != nullptr; }
    bool hasReadableValue() const { return readableValue_ != nullptr; }
    bool hasWatchableValue() const { return watchableValue_ != nullptr; }

    void setDrawBackground(const bool& value) { drawBackground_ = value; }
    bool getDrawBackground() const { return drawBackground_; }
    // Height = paddings + 8; the width grows to paddings + caption + value
    // when it is below caption + value.
    void autoSize();

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void prepare(const float& elapsed) override;

private:
    bool drawBackground_ = true;
    GuiFeatureColorizable* colorizableValue_ = nullptr;
    GuiFeatureReadable* readableValue_ = nullptr;
    GuiFeatureWatchable* watchableValue_ = nullptr;
};

} // namespace CVAClient
