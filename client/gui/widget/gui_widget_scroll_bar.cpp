/*
 * Ties four buttons and a progress bar to a list box or text block and turns clicks and wheel
 * movements into scrolling of that widget. attach() links both sides: the bar keeps the target,
 * the target keeps the bar, and the progress bar watches a number stored inside the target.
 * detach() undoes these links and has to run before either side goes away. In between, prepare()
 * reads the position from the target and refreshes the range and the enabled state of the
 * children. The button pictures are painted here as well, by functions that installPainters()
 * registers under the names arrange() looks up.
 */
#include "client/gui/widget/gui_widget_scroll_bar.h"

#include "client/asset/asset_image_render.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_text_block.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <array>

namespace CVAClient {
namespace {

const char* const pageTooltip = "\nShift = Half page\nCtrl = Full page\nAlt = 2 pages";

// A rectangle is given as x, y, width and height. They are painted in one opaque colour, so
// overlapping ones simply merge into a single shape and their order does not matter.
void paintRects(sf::RenderTarget& target, std::initializer_list<std::array<float, 4>> rects)
{
    target.clear(sf::Color::Transparent);
    for (const std::array<float, 4>& rect : rects) {
        sf::RectangleShape shape(sf::Vector2f(rect[2], rect[3]));
        shape.setPosition(rect[0], rect[1]);
        shape.setFillColor(sf::Color::White);
        target.draw(shape);
    }
}

// The scroll bar of a button's click, when it has an attached widget.
GuiWidgetScrollBar* attachedBarOf(GuiWidget* button)
{
    auto* bar = dynamic_cast<GuiWidgetScrollBar*>(button != nullptr ? button->getParent() : nullptr);
    return bar != nullptr && bar->getTarget() != nullptr ? bar : nullptr;
}

// Scrolls the attached list (its entries) or text block (its lines).
void scrollTarget(GuiWidget* button, void (*onList)(GuiFeatureCollectable*), void (*onText)(GuiFeatureReadable*))
{
    GuiWidgetScrollBar* bar = attachedBarOf(button);
    if (bar == nullptr)
        return;
    GuiWidget* target = bar->getTarget();
    // Two kinds are enough because attach() accepts nothing but list boxes, with the classes
    // derived from them, and text blocks.
    if (target->getType() == GuiType::WidgetTextBlock)
        onText(target->getReadable());
    else
        onList(target->getCollectable());
}

} // namespace

GuiWidgetScrollBar::GuiWidgetScrollBar(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getCollectable()->setEnabled(true);
    setEnabled(true, false);
    type_ = GuiType::WidgetScrollBar;
    setVisible(true, false);
    // The children do not exist yet at this point, so detach() has to cope with a null prgBar_.
    detach();
    const auto button = [this](const std::string& buttonName, const std::string& tooltip) {
        // The bar must be the parent of its buttons: a click handler receives just the button and
        // finds the bar, and through it the target, by getParent().
        auto* made = Gui::create<GuiWidgetButton>(buttonName, this);
        made->getTooltip()->setText(tooltip);
        return made;
    };
    btnFirst_ = button("btnFirst", "Go to first page.");
    btnPrevious_ = button("btnPrevious", std::string("Go to previous page.") + pageTooltip);
    prgBar_ = Gui::create<GuiWidgetProgressBar>("prgBar", this);
    prgBar_->getTooltip()->setText("Current page position.");
    btnNext_ = button("btnNext", std::string("Go to next page.") + pageTooltip);
    btnLast_ = button("btnLast", "Go to last page.");
}

// Clears the note the target keeps of this bar, which would otherwise point to a destroyed object.
GuiWidgetScrollBar::~GuiWidgetScrollBar() { detach(); }

namespace {

// The attached widget's note of its scroll bar, through which a dying list
// or text detaches the bar. Without it a bar beside a list that a window
// destroys and builds again kept the dead list as its target and read and
// scrolled freed memory in its next frame; for the same reason a second bar
// attached to one widget first detaches the one before.
void setBackPointer(GuiWidget* target, GuiWidgetScrollBar* bar)
{
    if (target == nullptr)
        return;
    if (target->getType() == GuiType::WidgetTextBlock) {
        if (auto* text = dynamic_cast<GuiWidgetTextBlock*>(target))
            text->setScrollBar(bar);
    } else if (auto* list = dynamic_cast<GuiWidgetListBox*>(target)) {
        list->setScrollBar(bar);
    }
}

} // namespace

void GuiWidgetScrollBar::detach()
{
    // The watch goes first because it holds an address inside the target. The back pointer is
    // cleared while target_ still names the widget. A second call finds target_ null and changes
    // nothing more.
    if (prgBar_ != nullptr)
        prgBar_->getWatchable()->reset();
    setBackPointer(target_, nullptr);
    target_ = nullptr;
}

void GuiWidgetScrollBar::arrange(const std::int32_t& size, const std::int32_t& length)
{
    orientation_ = Orientation::Vertical;
    setSize(size, length);
    const auto place = [size](GuiWidgetButton* button, std::int32_t y, const char* picture) {
        button->setPosition(0, y);
        button->setSize(size, size);
        button->setDrawFrameWithTexture(true);
        if (auto* asset = AssetProvider::get<AssetImageRender>(picture))
            button->getTexturable()->setRender(asset, false);
    };
    // The parts are 3 pixels apart. With size 12 and length 200 the buttons start at 0, 15, 173
    // and 188, and the position bar covers 30 to 170, a height of 200 - 48 - 12 = 140.
    place(btnFirst_, 0, "render_GuiWidgetScrollBarButtonFirst");
    place(btnPrevious_, size + 3, "render_GuiWidgetScrollBarButtonPrevious");
    place(btnNext_, length - 2 * size - 3, "render_GuiWidgetScrollBarButtonNext");
    place(btnLast_, length - size, "render_GuiWidgetScrollBarButtonLast");
    prgBar_->setOrientation(Orientation::Vertical);
    prgBar_->setPosition(0, 2 * size + 6);
    prgBar_->setPadding(1);
    // A reversed vertical progress bar fills from the top, so the fill grows downward as the
    // target is scrolled down.
    prgBar_->setReverse(true);
    // A target too low for the four buttons leaves no room, not less: a
    // negative height drew the position bar upward over the buttons.
    prgBar_->setSize(size, std::max(0, length - 4 * size - 12));
}

void GuiWidgetScrollBar::attach(GuiWidget* target)
{
    auto* list = dynamic_cast<GuiWidgetListBox*>(target);
    auto* text = dynamic_cast<GuiWidgetTextBlock*>(target);
    // A null or unsuitable target ends here, before detach(), so an existing attachment survives
    // the call.
    if (list == nullptr && text == nullptr)
        return;
    // First this bar lets go of its old target, then the new target's former bar lets go of it.
    // Both must happen before setBackPointer() below, because a later detach() of the former bar
    // would wipe the new note.
    detach();
    if (list != nullptr && list->getScrollBar() != nullptr)
        list->getScrollBar()->detach();
    if (text != nullptr && text->getScrollBar() != nullptr)
        text->getScrollBar()->detach();
    arrange(12, target->getHeight());
    target_ = target;
    setBackPointer(target_, this);
    if (list != nullptr)
        list->setScrollIndicator(0);
    else
        text->setScrollIndicator(0);
    // Place and height are taken from the target at this moment, and prepare() does not read them
    // again.
    setPosition(target->getX() + target->getWidth() + 3, target->getY());
    // position() reads through target_, so it has to be set by now.
    const auto [first, last] = position();
    prgBar_->getRanging()->set<std::uint32_t>(0, first, last, true);
    // The bar's value follows the first visible entry or line.
    GuiFeatureWatchable* watch = prgBar_->getWatchable();
    watch->reset();
    watch->setEnabled(true);
    if (list != nullptr)
        watch->watch(list->getCollectable()->getFirstVisibleAddress());
    else
        watch->watch(text->getReadable()->getFirstVisibleLineAddress());

    // The wheel over any part of the bar scrolls the attached widget.
    for (GuiWidget* part : std::initializer_list<GuiWidget*>{prgBar_, btnFirst_, btnPrevious_, btnNext_, btnLast_}) {
        GuiFeatureAccessible* accessible = part->getAccessible();
        // The handler stays on the part after detach(), hence the test of target_ at the time of
        // the event. It just leaves a wheel direction with the target, which does the scrolling
        // itself.
        accessible->setOnMouseWheelDown([this](GuiWidget*, GuiEvent&) {
            if (target_ != nullptr)
                target_->getAccessible()->setMouseWheel(MouseWheel::Down);
        });
        accessible->setOnMouseWheelUp([this](GuiWidget*, GuiEvent&) {
            if (target_ != nullptr)
                target_->getAccessible()->setMouseWheel(MouseWheel::Up);
        });
    }
    // These handlers capture nothing, as scrollTarget() takes plain function pointers, and a click
    // on a detached bar has no effect.
    btnFirst_->setOnButtonClick([](GuiWidgetButton* button, GuiEvent&) {
        scrollTarget(
            button, [](GuiFeatureCollectable* list) { list->scrollToStart(); },
            [](GuiFeatureReadable* lines) { lines->scrollToTop(); });
    });
    btnPrevious_->setOnButtonClick([](GuiWidgetButton* button, GuiEvent&) {
        scrollTarget(
            button, [](GuiFeatureCollectable* list) { list->scrollUp(1, true); },
            [](GuiFeatureReadable* lines) { lines->scrollUp(1, true); });
    });
    btnNext_->setOnButtonClick([](GuiWidgetButton* button, GuiEvent&) {
        scrollTarget(
            button, [](GuiFeatureCollectable* list) { list->scrollDown(1, true); },
            [](GuiFeatureReadable* lines) { lines->scrollDown(1, true); });
    });
    btnLast_->setOnButtonClick([](GuiWidgetButton* button, GuiEvent&) {
        scrollTarget(
            button, [](GuiFeatureCollectable* list) { list->scrollToEnd(); },
            [](GuiFeatureReadable* lines) { lines->scrollToEnd(); });
    });
}

std::pair<std::uint32_t, std::uint32_t> GuiWidgetScrollBar::position() const
{
    if (target_ == nullptr)
        return {0, 0};
    if (target_->getType() == GuiType::WidgetTextBlock) {
        const GuiFeatureReadable* lines = target_->getReadable();
        return {lines->getFirstVisibleLine(), lines->scrollMax()};
    }
    const GuiFeatureCollectable* list = target_->getCollectable();
    return {list->getFirstVisible(), list->scrollMax()};
}

std::string GuiWidgetScrollBar::getDebugText() const
{
    // A detached bar named "bar" reads "{scrollBar:bar?}", and one on the list "items" reads
    // "{scrollBar:bar@listBox:items}".
    std::string attached = "?";
    if (target_ != nullptr) {
        switch (target_->getType()) {
        case GuiType::WidgetListBox: attached = "@listBox:" + target_->getName(); break;
        case GuiType::WidgetTextBlock: attached = "@textBlock:" + target_->getName(); break;
        case GuiType::WidgetTreeBox: attached = "@treeBox:" + target_->getName(); break;
        default: break;
        }
    }
    return "{scrollBar:" + name_ + attached + "}";
}

void GuiWidgetScrollBar::prepare(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetScrollBar)
        GuiProfiler::count(GuiProfiler::Phase::Prepare);
    GuiWidget::prepare(elapsed);
    const auto [first, last] = position();
    // Equal numbers mean the end is reached: first 5 with last 5 turns off the two forward
    // buttons, and first 0 turns off the two backward ones. When both are 0, as without a target,
    // all five children are disabled.
    btnFirst_->setEnabled(first != 0, false);
    btnPrevious_->setEnabled(first != 0, false);
    btnNext_->setEnabled(first != last, false);
    btnLast_->setEnabled(first != last, false);
    GuiFeatureRanging* range = prgBar_->getRanging();
    // The range is built anew since the largest position can change along with the first visible
    // one, which is the one number the watch follows.
    range->clear();
    range->set<std::uint32_t>(0, first, last, true);
    prgBar_->setEnabled(first != 0 || last != 0, false);
}

void GuiWidgetScrollBar::paintButtonFirst(sf::RenderTarget& target)
{
    // A line on rows 2 and 3 with an arrow pointing up to it, its tip on row 5. The shaft is on
    // columns 5 and 6, the middle of the 12.
    paintRects(target, {{1, 2, 10, 2}, {4, 7, 4, 2}, {3, 9, 6, 2}, {5, 5, 2, 6}});
}

void GuiWidgetScrollBar::paintButtonPrevious(sf::RenderTarget& target)
{
    paintRects(target, {{4, 4, 4, 2}, {3, 6, 6, 2}, {5, 2, 2, 10}});
}

void GuiWidgetScrollBar::paintButtonNext(sf::RenderTarget& target)
{
    // The upward arrow of paintButtonPrevious() mirrored, with row y becoming row 13 - y: the
    // narrow part of the head moves from rows 4 and 5 to rows 8 and 9.
    paintRects(target, {{4, 8, 4, 2}, {3, 6, 6, 2}, {5, 2, 2, 10}});
}

void GuiWidgetScrollBar::paintButtonLast(sf::RenderTarget& target)
{
    // The same mirroring applied to paintButtonFirst(), so a change to one picture of a pair needs
    // its counterpart in the other.
    paintRects(target, {{1, 10, 10, 2}, {4, 5, 4, 2}, {3, 3, 6, 2}, {5, 3, 2, 6}});
}

void GuiWidgetScrollBar::installPainters()
{
    const auto painter = [](void (*paint)(sf::RenderTarget&)) {
        return [paint](AssetImageRender* image) {
            // An image that is null or has no render texture is left unpainted. display() is
            // needed after the drawing, because SFML updates the texture's content there.
            if (sf::RenderTexture* texture = image != nullptr ? image->getRenderTexture() : nullptr) {
                paint(*texture);
                texture->display();
            }
        };
    };
    AssetLoader::setPainter("render_GuiWidgetScrollBarButtonFirst", painter(&paintButtonFirst));
    AssetLoader::setPainter("render_GuiWidgetScrollBarButtonPrevious", painter(&paintButtonPrevious));
    AssetLoader::setPainter("render_GuiWidgetScrollBarButtonNext", painter(&paintButtonNext));
    AssetLoader::setPainter("render_GuiWidgetScrollBarButtonLast", painter(&paintButtonLast));
}

} // namespace CVAClient
