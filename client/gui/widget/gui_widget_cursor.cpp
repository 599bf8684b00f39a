/*
 * Carries a tinted sprite along with the mouse and, during a drag, the picture and quantity of an
 * item. update turns wheel steps into new values of scale_, hueStep_, colorIndex_ and color_,
 * execute takes over the mouse position and advances the hue, and draw paints from that state.
 * setDragSlot loads frame and tint into the texturable feature beforehand, so draw paints the
 * picture without asking for the item. The slot is borrowed: it must be let go with
 * setDragSlot(nullptr) before it is deleted, because draw calls into it.
 */
#include "client/gui/widget/gui_widget_cursor.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_item_slot.h"
#include "client/world/item_view.h"
#include "client/legacyui/palette.h"
#include "client/stretch/canvas.h"

namespace CVAClient {
namespace {

// A step past either end wraps to the other: 200 plus 20 is 220 and becomes 100, and 100 minus 20
// becomes 200.
constexpr std::int32_t scaleStep = 20;
constexpr std::int32_t scaleLowest = 100;
constexpr std::int32_t scaleHighest = 200;
// Wrapping makes the two directions visit different values: upwards 0.1, 0.6 and so on to 9.6,
// then 10.1 wraps to 0.1; downwards 0.1 wraps to 10.0, then 9.5 and so on to 0.5.
constexpr double hueStepStep = 0.5;
constexpr double hueStepLowest = 0.1;
constexpr double hueStepHighest = 10.0;

} // namespace

GuiWidgetCursor::GuiWidgetCursor(const std::string& name, GuiWidget* parent)
    : GuiWidget(name, parent), color_(255, 255, 255, 255)
{
    setEnabled(true, false);
    setSize(32, 32);
    // The item picture shown while an item is dragged; off until a drag.
    GuiFeatureTexturable* texturable = getTexturable();
    texturable->setImageStrip(AssetProvider::get<AssetImageStrip>("graphic_object"), 0, false);
    texturable->setEnabled(false);
    type_ = GuiType::WidgetCursor;
    setVisible(true, false);
    // Entry 8, hueCycleIndex, is a placeholder: update copies Transparent into color_ and the next
    // execute replaces it with a hue. The list must keep its nine entries, since update indexes it
    // up to 8.
    palette_ = {sf::Color::White, sf::Color::Black,   sf::Color::Red,  sf::Color::Green,      sf::Color::Blue,
                sf::Color::Yellow, sf::Color::Magenta, sf::Color::Cyan, sf::Color::Transparent};
}

GuiWidgetCursor::~GuiWidgetCursor() { dragSlot_ = nullptr; }

void GuiWidgetCursor::setDragSlot(GuiWidgetItemSlot* slot)
{
    GuiFeatureTexturable* texturable = getTexturable();
    if (slot == nullptr) {
        texturable->setEnabled(false);
        dragSlot_ = nullptr;
        return;
    }
    Item* item = slot->getItem();
    if (item == nullptr)
        return;
    dragSlot_ = slot;
    // A frame the strip does not have shows no picture; the quantity still
    // follows the pointer. The image number comes from the server: one past
    // the strip's end selected a rectangle outside the texture and drew
    // whatever memory the driver kept there.
    const std::int32_t frame = item->getImageNum();
    const bool known = texturable->getStrip() != nullptr && frame >= 0
                       && static_cast<std::uint32_t>(frame) < texturable->getFrameCount();
    texturable->setEnabled(known);
    if (!known)
        return;
    texturable->setFrame(static_cast<std::uint32_t>(frame));
    texturable->setColor(paletteColor(item->getImageColor()));
}

void GuiWidgetCursor::update(const float& elapsed, GuiEvent& event)
{
    const sf::Event& raw = event.getEvent();
    const bool wheel = raw.type == sf::Event::MouseWheelScrolled;
    if (event.isHandled() && !wheel)
        return;
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetCursor)
        GuiProfiler::count(GuiProfiler::Phase::Update);
    GuiWidget::update(elapsed, event);
    // sf::Event holds its data in a union, so mouseWheelScroll may be read only once the type test
    // has passed.
    if (!wheel || raw.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel)
        return;
    const KeyboardModifiers keys = GuiKeyboard::modifiers();
    const float delta = raw.mouseWheelScroll.delta;
    if (!keys.control || delta == 0.0f)
        return;
    // Just the sign counts: a delta of 3.0 moves one step, as 0.5 does.
    const int direction = delta < 0.0f ? -1 : 1;
    // Shift wins over Alt when both are held.
    if (keys.shift) {
        scale_ += direction * scaleStep;
        if (scale_ < scaleLowest)
            scale_ = scaleHighest;
        else if (scale_ > scaleHighest)
            scale_ = scaleLowest;
    } else if (keys.alt) {
        hueStep_ += direction * hueStepStep;
        if (hueStep_ < hueStepLowest)
            hueStep_ = hueStepHighest;
        else if (hueStep_ > hueStepHighest)
            hueStep_ = hueStepLowest;
    } else {
        colorIndex_ += direction;
        if (colorIndex_ < 0)
            colorIndex_ = hueCycleIndex;
        else if (colorIndex_ > hueCycleIndex)
            colorIndex_ = 0;
        color_ = palette_[static_cast<std::size_t>(colorIndex_)];
    }
    event.setHandled(true);
}

void GuiWidgetCursor::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetCursor)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWidget::execute(elapsed);
    const sf::Vector2i mouse = Gui::mousePosition();
    setPosition(mouse.x, mouse.y);
    if (colorIndex_ == hueCycleIndex)
        color_ = getColorizable()->cycleHue(hueStep_);
}

void GuiWidgetCursor::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetCursor)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    // A missing shape ends the drawing here, before the dragged item.
    if (compositor_ != Compositor::Simple || !shapeOn_ || shape_ == nullptr)
        return;
    const int x = getX(true);
    const int y = getY(true);
    // Drawn before the shape so the pointer stays on top. The shift of 16 is half the 32-pixel
    // widget: an x of 100 puts the picture's left edge at 84.
    if (dragSlot_ != nullptr) {
        if (texturable_ != nullptr)
            texturable_->draw(x - 16, y - 16);
        dragSlot_->drawQuantity(x - 16, y - 16, sf::Color(255, 255, 255, 255));
    }
    if (shape_->frameCount >= 1)
        Canvas::scaledTinted(shape_, x, y, scale_, scale_, 1, color_);
}

} // namespace CVAClient
