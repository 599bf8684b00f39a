/*
 * Runs a trigger-and-pop-up widget and a colour chooser built on it. A click on the trigger
 * reaches openHandler, which places and shows the pop-up and disables the neighbouring widgets;
 * closeHandler, or execute on a later frame, hides it and enables them again. Handlers are static
 * and get only a widget, so they find their picker through the parent chain or the pop-up's watch,
 * which initPopup must have set first. In the colour picker, setColor drives the sliders, and each
 * slider change comes back through sliderHandler into color_, the preview cell and the change
 * callback.
 */
#include "client/gui/widget/gui_widget_picker.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_slider.h"

#include <algorithm>

namespace CVAClient {

// --- Picker ----------------------------------------------------------------------------------

GuiWidgetPicker::GuiWidgetPicker(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getCollectable()->setEnabled(true);
    setEnabled(true, false);
    setVisible(true, false);
    type_ = GuiType::WidgetPicker;
}

// The callbacks are dropped first, so nothing that happens while the pop-up is taken down can call
// back into the owner.
GuiWidgetPicker::~GuiWidgetPicker()
{
    onPickerClose_ = nullptr;
    onPickerOpen_ = nullptr;
    // The pop-up hangs in the pickers layer and names this picker: it goes
    // with it, unless the layer (and the pop-up with it) is gone already.
    // Left behind, its leave handler looked up the dead picker through its
    // watch and ran on freed memory.
    GuiWidget* layer = Gui::layer(2);
    if (popup_ != nullptr && layer != nullptr && layer->hasCollectable())
        layer->getCollectable()->removeChild(popup_);
    popup_ = nullptr;
    button_ = nullptr;
}

bool GuiWidgetPicker::isPicker(const GuiWidget* widget)
{
    return widget != nullptr
           && (widget->getType() == GuiType::WidgetPicker || widget->getType() == GuiType::WidgetPickerColor);
}

// A picker has no tooltip of its own: both tooltip methods answer for the trigger, the part the
// pointer actually rests on.
bool GuiWidgetPicker::hasTooltip() const { return button_ != nullptr && button_->hasTooltip(); }

GuiFeatureTooltip* GuiWidgetPicker::getTooltip() { return button_ != nullptr ? button_->getTooltip() : nullptr; }

std::string GuiWidgetPicker::getDebugText() const { return "{picker:" + name_ + "}"; }

void GuiWidgetPicker::doPickerClose(GuiWidget* picker)
{
    // The callback is copied before the call, so a handler that installs another one through
    // setOnPickerClose does not destroy the function object that is still running. doPickerOpen
    // and doPickerColorChange do the same.
    if (onPickerClose_) {
        const Callback callback = onPickerClose_;
        callback(picker);
    }
}

void GuiWidgetPicker::doPickerOpen(GuiWidget* picker)
{
    if (onPickerOpen_) {
        const Callback callback = onPickerOpen_;
        callback(picker);
    }
}

void GuiWidgetPicker::initButton()
{
    if (button_ == nullptr)
        return;
    button_->getAccessible()->setEnabled(true);
    // A button or a matrix is wired through its own click callback, any other widget through its
    // clickable feature. The type must match as well as the cast, so a subclass with a type of its
    // own takes the generic branch. All three end in openHandler, which needs the trigger to be a
    // direct child of the picker.
    if (auto* button = dynamic_cast<GuiWidgetButton*>(button_); button != nullptr
                                                                && button_->getType() == GuiType::WidgetButton) {
        button->setOnButtonClick([](GuiWidgetButton* trigger, GuiEvent&) { openHandler(trigger); });
    } else if (auto* matrix = dynamic_cast<GuiWidgetMatrix*>(button_); matrix != nullptr
                                                                        && button_->getType() == GuiType::WidgetMatrix) {
        matrix->setOnMatrixClick([](GuiWidgetMatrix* trigger, GuiEvent&) { openHandler(trigger); });
    } else {
        GuiFeatureClickable* clickable = button_->getClickable();
        clickable->setEnabled(true);
        clickable->setOnClick([](GuiWidget* trigger, GuiEvent&) { openHandler(trigger); });
    }
    button_->setPosition(0, 0);
    button_->show();
}

void GuiWidgetPicker::initPopup()
{
    if (popup_ == nullptr)
        return;
    GuiFeatureAccessible* accessible = popup_->getAccessible();
    accessible->setEnabled(true);
    accessible->setOnMouseLeave([](GuiWidget* popup, GuiEvent&) { closeHandler(popup); });
    popup_->setPosition(0, 0);
    GuiFeatureWatchable* watch = popup_->getWatchable();
    watch->setEnabled(true);
    watch->reset();
    // The cast to GuiWidget is needed: the subject comes back as a void pointer, and pickerOfPopup
    // and sliderHandler turn it into a GuiWidget pointer, which is valid only if the same type
    // went in.
    watch->watch(static_cast<GuiWidget*>(this));
    popup_->hide();
}

// The watch is asked first, because a pop-up in the pickers layer does not have the picker as its
// parent. The parent serves as the fallback for a pop-up that hangs directly below its picker. The
// type is tested before each downcast, so an unrelated widget yields null.
GuiWidgetPicker* GuiWidgetPicker::pickerOfPopup(GuiWidget* popup)
{
    if (popup == nullptr)
        return nullptr;
    if (popup->hasWatchable()) {
        const GuiFeatureWatchable* watch = popup->getWatchable();
        if (watch->getType() == Watch::Widget) {
            // The picker destroys its pop-up when it dies, so a pop-up's
            // watch always names a living widget.
            auto* named = static_cast<GuiWidget*>(const_cast<void*>(watch->getSubject()));
            if (isPicker(named))
                return static_cast<GuiWidgetPicker*>(named);
        }
    }
    return isPicker(popup->getParent()) ? static_cast<GuiWidgetPicker*>(popup->getParent()) : nullptr;
}

void GuiWidgetPicker::openHandler(GuiWidget* trigger)
{
    if (trigger == nullptr || !isPicker(trigger->getParent()))
        return;
    auto* picker = static_cast<GuiWidgetPicker*>(trigger->getParent());
    if (!picker->complete_)
        return;
    // The open callback runs before the pop-up is placed, so a handler that fills or resizes the
    // pop-up still has its changes counted in the position. The public open() calls it last
    // instead.
    picker->doPickerOpen(picker);
    picker->showPopup();
    picker->disableSiblings();
}

void GuiWidgetPicker::closeHandler(GuiWidget* popup)
{
    GuiWidgetPicker* picker = pickerOfPopup(popup);
    // A leave reported while the pointer still lies within the pop-up's rectangle is ignored;
    // otherwise the pop-up could close while the player is using the widgets inside it.
    if (picker == nullptr || !picker->complete_ || picker->isMouseOverPopup())
        return;
    picker->doPickerClose(picker);
    picker->hidePopup();
    picker->restoreSiblings();
}

void GuiWidgetPicker::showPopup()
{
    // Each opening starts with the pointer counted as not yet inside. The pop-up appears beside
    // the trigger, not under the pointer, and execute would otherwise close it before the player
    // had reached it.
    pointerWasInside_ = false;
    if (popup_ == nullptr)
        return;
    const auto [x, y] = getPopupPosition();
    popup_->setPosition(x, y);
    popup_->show();
}

void GuiWidgetPicker::hidePopup()
{
    pointerWasInside_ = false;
    if (popup_ != nullptr)
        popup_->hide();
}

void GuiWidgetPicker::open()
{
    showPopup();
    disableSiblings();
    doPickerOpen(this);
}

void GuiWidgetPicker::close()
{
    hidePopup();
    restoreSiblings();
    doPickerClose(this);
}

// Computed afresh from the trigger on each call, with a gap of one pixel. Take a 16 x 16 trigger
// at (600, 700), a 343 x 54 pop-up and an 800 x 740 layer: 600 + 343 passes 800, so x becomes 600
// + 16 - 343 = 273; 717 + 54 passes 740, so y becomes 700 - 54 - 1 = 645. Without a layer the
// screen counts as 0 x 0, and the final clamp keeps the result from going negative.
std::pair<std::int32_t, std::int32_t> GuiWidgetPicker::getPopupPosition() const
{
    if (button_ == nullptr || popup_ == nullptr)
        return {0, 0};
    const std::int32_t tx = button_->getX(true);
    const std::int32_t ty = button_->getY(true);
    const std::int32_t tw = button_->getWidth();
    const std::int32_t th = button_->getHeight();
    const std::int32_t pw = popup_->getWidth();
    const std::int32_t ph = popup_->getHeight();
    const GuiWidget* layer = Gui::layer(2);
    const std::int32_t screenWidth = layer != nullptr ? layer->getWidth() : 0;
    const std::int32_t screenHeight = layer != nullptr ? layer->getHeight() : 0;
    std::int32_t x = tx;
    std::int32_t y = ty + th + 1;
    if (x + pw > screenWidth)
        x = tx + tw - pw;
    if (y + ph > screenHeight)
        y = ty - ph - 1;
    // A pop-up that fits on neither side starts at the screen's edge: placed
    // above a trigger near the top, it began off the screen, with sliders
    // the player could not reach.
    return {std::max(x, 0), std::max(y, 0)};
}

// Tests the place the pop-up should have now, not its stored position, and does not ask whether it
// is shown; execute checks that separately. The completeness test also guards the use of popup_
// below.
bool GuiWidgetPicker::isMouseOverPopup() const
{
    if (!complete_)
        return false;
    const auto [x, y] = getPopupPosition();
    const sf::Vector2i mouse = Gui::mousePosition();
    return Gui::rectContains(x, y, popup_->getWidth(), popup_->getHeight(), mouse.x, mouse.y, true);
}

// Sets the flag on each sibling whatever its state was and keeps no record, unlike disableSiblings
// and restoreSiblings, which work as a pair.
void GuiWidgetPicker::setSiblingsEnabled(GuiWidget* widget, const bool& enabled)
{
    if (widget == nullptr)
        return;
    GuiWidget* container = widget->getWindow() != nullptr ? widget->getWindow() : widget->getLayerRoot();
    if (container == nullptr || !container->hasCollectable() || !container->getCollectable()->isEnabled())
        return;
    for (GuiWidget* child : container->getCollectable()->getChildren()) {
        if (child != nullptr && child != widget)
            child->setEnabled(enabled, false);
    }
}

void GuiWidgetPicker::disableSiblings()
{
    GuiWidget* container = getWindow() != nullptr ? getWindow() : getLayerRoot();
    if (container == nullptr || !container->hasCollectable() || !container->getCollectable()->isEnabled())
        return;
    for (GuiWidget* child : container->getCollectable()->getChildren()) {
        // Siblings that are already disabled are not recorded, so the restore leaves them alone.
        // This also makes a second opening harmless: the first one's entries stay in the list, and
        // its siblings, now disabled, are skipped.
        if (child == nullptr || child == this || !child->isOwnEnabled())
            continue;
        child->setEnabled(false, false);
        disabledSiblings_.push_back(child->getId());
    }
}

void GuiWidgetPicker::restoreSiblings()
{
    GuiWidget* container = getWindow() != nullptr ? getWindow() : getLayerRoot();
    if (container != nullptr && container->hasCollectable()) {
        // The children are searched for the remembered ids, rather than pointers being kept, so a
        // sibling destroyed while the pop-up was open is simply not found.
        for (GuiWidget* child : container->getCollectable()->getChildren()) {
            if (child != nullptr
                && std::find(disabledSiblings_.begin(), disabledSiblings_.end(), child->getId())
                       != disabledSiblings_.end())
                child->setEnabled(true, false);
        }
    }
    // Cleared even when no container was found, so old ids cannot enable a widget after a later
    // opening.
    disabledSiblings_.clear();
}

void GuiWidgetPicker::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    // Only a plain picker is counted here; a subclass with another type, such as the colour
    // picker, is not.
    if (type_ == GuiType::WidgetPicker)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    if (popup_ != nullptr) {
        const auto [x, y] = getPopupPosition();
        popup_->setPosition(x, y);
    }
    // Closing needs the pointer to have been inside first, then outside. If closeHandler has
    // already closed the pop-up, it is hidden and the flag is reset, so the close callback does
    // not run a second time from here.
    if (complete_ && popup_->isOwnVisible()) {
        if (isMouseOverPopup()) {
            pointerWasInside_ = true;
        } else if (pointerWasInside_) {
            doPickerClose(this);
            hidePopup();
            restoreSiblings();
        }
    }
    GuiWidget::execute(elapsed);
}

// --- Colour picker ---------------------------------------------------------------------------

namespace {

struct ChannelRow {
    const char* name;
    const char* text;
    sf::Color colour;
};

// The order is fixed: the index plus one is the channel number sliderHandler switches on, and the
// constructor's slider array follows the same order. The names become parts of widget names, such
// as "pickerColor_fog_sldRed" for a picker called "fog".
const ChannelRow channelRows[] = {
    {"Red", "Red:", sf::Color::Red},
    {"Green", "Green:", sf::Color::Green},
    {"Blue", "Blue:", sf::Color::Cyan},
    {"Alpha", "Alpha:", sf::Color::White},
};

// The channel's colour as the slot's own: while the slot follows the theme,
// the theme's colour shows.
void useForeground(GuiWidget* widget, const sf::Color& colour) { widget->getColorizable()->setForeground(colour); }

} // namespace

GuiWidgetPickerColor::GuiWidgetPickerColor(const std::string& name, GuiWidget* parent)
    : GuiWidgetPicker(name, parent)
{
    setEnabled(true, false);
    GuiWidget::setSize(16, 16);
    type_ = GuiType::WidgetPickerColor;
    setVisible(true, false);

    const std::string prefix = "pickerColor_" + name + "_";
    matrix_ = Gui::create<GuiWidgetMatrix>(prefix + "actor", this);
    matrix_->setDimension(1, 1);
    matrix_->setSpacing(1);
    matrix_->start();

    // The panel is created in the pickers layer, not below this picker, so it is not destroyed
    // with the picker's children; the base destructor removes it through popup_.
    panel_ = Gui::create<GuiWidgetPanel>(prefix + "reactor", Gui::layer(2));
    panel_->getColorizable()->setEnabled(true);

    GuiWidgetSlider** sliders[] = {&sliderRed_, &sliderGreen_, &sliderBlue_, &sliderAlpha_};
    GuiWidgetLabel* lastValue = nullptr;
    GuiWidgetSlider* previous = nullptr;
    // Each row is placed from the slider above it. With sliders 11 pixels high they start at y =
    // 2, 15, 28 and 41, and the labels 2 pixels lower, at 4, 17, 30 and 43.
    for (int channel = 0; channel < 4; ++channel) {
        const ChannelRow& row = channelRows[channel];
        auto* key = Gui::create<GuiWidgetLabel>(prefix + "lbl" + row.name + "Key", panel_);
        useForeground(key, row.colour);
        key->setText(row.text);
        key->setTextMinWidth(50);
        key->setTextDirection(1);
        key->setPosition(2, previous == nullptr ? 4 : previous->getY() + previous->getHeight() + 4);

        auto* slider = Gui::create<GuiWidgetSlider>(prefix + "sld" + row.name, panel_);
        useForeground(slider, row.colour);
        slider->setSize(260, 11);
        slider->setPosition(key->getX() + key->getWidth() + 2,
                            previous == nullptr ? 2 : previous->getY() + previous->getHeight() + 2);
        GuiFeatureRanging* ranging = slider->getRanging();
        // The range is set before the change handler is installed, so this call cannot reach
        // sliderHandler.
        ranging->set<std::int32_t>(0, 0, 255, false);
        const int number = channel + 1;
        ranging->setOnChange([number](GuiFeatureRanging* changed) { sliderHandler(number, changed); });
        *sliders[channel] = slider;

        auto* value = Gui::create<GuiWidgetLabel>(prefix + "lbl" + row.name + "Value", panel_);
        useForeground(value, row.colour);
        value->setText("0");
        value->setTextMinWidth(25);
        value->setTextDirection(1);
        value->setPosition(slider->getX() + slider->getWidth() + 2, slider->getY() + 2);
        // The number label watches the slider's range directly; sliderHandler does not write it.
        value->getWatchable()->watch(ranging);
        lastValue = value;
        previous = slider;
    }

    // button_ and popup_ must be assigned before their init calls, which do nothing on null. They
    // are set here without setButton and setPopup, so complete_ has to be raised by hand.
    button_ = matrix_;
    initButton();
    popup_ = panel_;
    initPopup();
    complete_ = true;
    setSize(16, 16);
    // The last row sets the panel's extent: with sliders 11 pixels high the height is 41 + 11 + 2
    // = 54. The qualified call uses the base version of setSize, not an override of the panel.
    panel_->GuiWidget::setSize(lastValue->getX() + lastValue->getWidth() + 2,
                               sliderAlpha_->getY() + sliderAlpha_->getHeight() + 2);
    // Comes after initPopup because sliderHandler finds the picker through the panel's watch;
    // before that, the slider reports would be dropped.
    setColor(color_);
}

// Runs before the base destructor, which still reaches the panel through popup_; only this class's
// own pointers are cleared here.
GuiWidgetPickerColor::~GuiWidgetPickerColor()
{
    onPickerColorChange_ = nullptr;
    // The matrix dies with the children, the panel with the picker's base.
    matrix_ = nullptr;
    panel_ = nullptr;
    sliderAlpha_ = sliderBlue_ = sliderGreen_ = sliderRed_ = nullptr;
}

bool GuiWidgetPickerColor::hasTooltip() const { return matrix_ != nullptr && matrix_->hasTooltip(); }

GuiFeatureTooltip* GuiWidgetPickerColor::getTooltip() { return matrix_ != nullptr ? matrix_->getTooltip() : nullptr; }

// The size given is that of the matrix's single cell. The picker then takes whatever size the
// matrix reports, so its own width and height need not equal the arguments. The qualified base
// calls keep setSize, setHeight and setWidth from calling themselves or each other.
void GuiWidgetPickerColor::setSize(const std::int32_t& width, const std::int32_t& height)
{
    if (matrix_ == nullptr) {
        GuiWidget::setSize(width, height);
        return;
    }
    matrix_->setCellSize(width, height);
    GuiWidget::setSize(matrix_->getWidth(), matrix_->getHeight());
}

void GuiWidgetPickerColor::setHeight(const std::int32_t& height)
{
    if (matrix_ == nullptr) {
        GuiWidget::setHeight(height);
        return;
    }
    matrix_->setCellSize(matrix_->getCellWidth(), height);
    GuiWidget::setSize(matrix_->getWidth(), matrix_->getHeight());
}

void GuiWidgetPickerColor::setWidth(const std::int32_t& width)
{
    if (matrix_ == nullptr) {
        GuiWidget::setWidth(width);
        return;
    }
    matrix_->setCellSize(width, matrix_->getCellHeight());
    GuiWidget::setSize(matrix_->getWidth(), matrix_->getHeight());
}

std::string GuiWidgetPickerColor::getDebugText() const
{
    return "[pickerColor=\"" + name_ + "\" r=" + std::to_string(color_.r) + " g=" + std::to_string(color_.g)
           + " b=" + std::to_string(color_.b) + " a=" + std::to_string(color_.a) + "]";
}

void GuiWidgetPickerColor::doPickerColorChange(GuiWidgetPickerColor* picker, const sf::Color& colour)
{
    if (onPickerColorChange_) {
        const ColorCallback callback = onPickerColorChange_;
        callback(picker, colour);
    }
}

// The matrix has one cell, which takes the colour packed as red, green, blue, alpha from the
// highest byte down: (255, 0, 255, 255) becomes 0xFF00FFFF.
void GuiWidgetPickerColor::showInPreview()
{
    if (matrix_ != nullptr && !matrix_->getCells().empty())
        matrix_->getCells().front() = color_.toInteger();
}

void GuiWidgetPickerColor::setColor(const sf::Color& colour)
{
    // The whole colour is stored before any slider moves, so each report carries the complete new
    // colour and not a mix of old and new. On a change to (10, 20, 30, 40), the first report, from
    // alpha, already has all four values.
    color_ = colour;
    showInPreview();
    const std::pair<GuiWidgetSlider*, std::uint8_t> order[] = {
        {sliderAlpha_, colour.a}, {sliderBlue_, colour.b}, {sliderGreen_, colour.g}, {sliderRed_, colour.r}};
    for (const auto& [slider, value] : order) {
        if (slider != nullptr)
            slider->getRanging()->setValue<std::int32_t>(value, true);
    }
}

// Climbs from the range to its slider, to the panel, and through the panel's watch to the picker,
// checking each type before the cast. A broken link ends the call with no change. The new channel
// value is written into color_, then the preview is updated, and only then is the callback told,
// so a handler that reads getColor sees the new colour.
void GuiWidgetPickerColor::sliderHandler(const int& channel, GuiFeatureRanging* ranging)
{
    GuiWidget* slider = ranging != nullptr ? ranging->getOwner() : nullptr;
    if (slider == nullptr || slider->getType() != GuiType::WidgetSlider)
        return;
    GuiWidget* panel = slider->getParent();
    if (panel == nullptr || panel->getType() != GuiType::WidgetPanel || !panel->hasWatchable())
        return;
    const GuiFeatureWatchable* watch = panel->getWatchable();
    if (watch->getType() != Watch::Widget)
        return;
    auto* named = static_cast<GuiWidget*>(const_cast<void*>(watch->getSubject()));
    if (named == nullptr || named->getType() != GuiType::WidgetPickerColor)
        return;
    auto* picker = static_cast<GuiWidgetPickerColor*>(named);
    // Values in the slider's range of 0 to 255 pass the mask unchanged; it keeps only the low
    // byte, so 256 would become 0.
    const auto value = static_cast<std::uint8_t>(ranging->getValue<std::int32_t>() & 0xFF);
    switch (channel) {
    case 1: picker->color_.r = value; break;
    case 2: picker->color_.g = value; break;
    case 3: picker->color_.b = value; break;
    case 4: picker->color_.a = value; break;
    default: return;
    }
    if (picker->button_ != nullptr)
        picker->showInPreview();
    picker->doPickerColorChange(picker, picker->color_);
}

} // namespace CVAClient
