#pragma once
// Shows the value of its ranging feature as the filled part of a framed
// box, horizontal or vertical, from either end, with an optional caption in
// which "$" stands for the percentage. The fill can take its colour from the
// value between two colours, the value can follow a watched number, and the
// running mode shows moving stripes for work of unknown length.

#include "client/gui/gui_clock.h"
#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>

namespace CVAClient {

class GuiFeatureColorizable;

class GuiWidgetProgressBar : public GuiWidget {
public:
    explicit GuiWidgetProgressBar(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetProgressBar() override;

    // The caption, without wrapping; "" without readable feature.
    void setText(const std::string& text);
    // printf-style, cut as the readable feature cuts its formatted texts.
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string getText() const;
    // Off whatever on says when both colours are transparent.
    void setColorByValue(const bool& on, const sf::Color& from, const sf::Color& to);
    bool getColorByValue() const { return colorByValue_; }
    sf::Color getValueColor() const { return valueColor_; }
    void setRunning(const bool& value) { running_ = value; }
    bool isRunning() const { return running_; }
    void setReverse(const bool& value) { reverse_ = value; }
    bool isReverse() const { return reverse_; }
    void setOrientation(const Orientation& value) { orientation_ = value; }
    Orientation getOrientation() const { return orientation_; }
    std::int32_t getStripeOffset() const { return stripeOffset_; }
    // The caption's own colours, made on first use.
    GuiFeatureColorizable* getColorizableBar();
    bool hasColorizableBar() const { return colorizableBar_ != nullptr; }

    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void prepare(const float& elapsed) override;

private:
    // The caption with every "$" as the percentage.
    std::string captionText() const;
    void drawStripes(const sf::Color& colour);
    void drawCaption(const sf::Color& colour, const sf::Color& background);
    // The ranging value from the watched number, clamped.
    void takeWatchedValue();

    GuiFeatureColorizable* colorizableBar_ = nullptr;
    bool colorByValue_ = false;
    sf::Color valueColor_ = sf::Color::Transparent;
    sf::Color colorFrom_ = sf::Color::Transparent;
    sf::Color colorTo_ = sf::Color::Transparent;
    bool running_ = false;
    GuiClock clock_;
    std::int32_t stripeOffset_ = 0;
    static constexpr float stripeInterval = 0.025f;
    Orientation orientation_ = Orientation::Horizontal;
    bool reverse_ = false;
};

} // namespace CVAClient
