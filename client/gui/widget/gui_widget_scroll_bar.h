#pragma once
// A vertical scroll bar beside a list box or a text block: buttons for the
// first page, the previous page, the next page and the last page, and a bar
// between them that shows the position. It scrolls nothing itself: its
// buttons and the wheel turned over it act on the attached widget, and every
// frame it reads that widget's position to update the bar and its buttons.

#include "client/gui/widget/gui_widget.h"

#include <cstdint>
#include <string>

namespace sf {
class RenderTarget;
}

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetProgressBar;

class GuiWidgetScrollBar : public GuiWidget {
public:
    // Enabled and shown, detached, with its five children.
    explicit GuiWidgetScrollBar(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetScrollBar() override;

    // Only a list box, a tree box or a text block is taken: the bar then
    // stands 3 pixels right of it, as high as it, and the widget draws no
    // scroll markers of its own. Anything else changes nothing. The widget
    // knows its bar and detaches it when it is destroyed first.
    void attach(GuiWidget* target);
    void detach();
    // size x length, the buttons at both ends, the bar between them.
    void arrange(const std::int32_t& size, const std::int32_t& length);

    GuiWidget* getTarget() const { return target_; }
    GuiWidgetButton* getButtonFirst() const { return btnFirst_; }
    GuiWidgetButton* getButtonPrevious() const { return btnPrevious_; }
    GuiWidgetButton* getButtonNext() const { return btnNext_; }
    GuiWidgetButton* getButtonLast() const { return btnLast_; }
    GuiWidgetProgressBar* getProgressBar() const { return prgBar_; }

    // The attached widget's first visible entry or line and the largest
    // one; both 0 without a widget.
    std::pair<std::uint32_t, std::uint32_t> position() const;

    std::string getDebugText() const override;
    void prepare(const float& elapsed) override;

    // The painters of the four 12 x 12 button pictures.
    static void paintButtonFirst(sf::RenderTarget& target);
    static void paintButtonPrevious(sf::RenderTarget& target);
    static void paintButtonNext(sf::RenderTarget& target);
    static void paintButtonLast(sf::RenderTarget& target);
    // Hands the four painters to the asset loader under the pictures'
    // names; before the loader renders its images.
    static void installPainters();

private:
    GuiWidget* target_ = nullptr;
    GuiWidgetButton* btnFirst_ = nullptr;
    GuiWidgetButton* btnPrevious_ = nullptr;
    GuiWidgetButton* btnNext_ = nullptr;
    GuiWidgetButton* btnLast_ = nullptr;
    Orientation orientation_ = static_cast<Orientation>(0);
    GuiWidgetProgressBar* prgBar_ = nullptr;
};

} // namespace CVAClient
