// The GUI tab of the options window: the text cursor's blink rate, the
// TrueType font switch, the key-repeat delay, the eight theme colours with
// a list of predefined themes, and window transparency. Blink, delay, font
// and colours preview in the running interface (Apply stores them); reshade
// and its opacity are written at once; a theme fills the eight pickers.

#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_options.h"

#include <algorithm>

namespace CVAClient {

// Builds three groups of controls, gives the sliders their starting values and only then connects
// the handlers, so that building the tab does not set them off. The handlers for blink rate,
// delay, font and single colours write into the shared Gui state, while the reshade ones write
// into Settings::gui and then call Gui::reshadeAll. Picking a theme sets the colour of all eight
// pickers and switches reshade off. Sliders and their handlers have to agree on value types, and
// the theme list has to keep the order of Gui::colorThemes.
void GuiWindowOptions::buildTabGui(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabGui", "GUI", "GUI options (GUI = Graphical User Interface).");
    if (tab == nullptr)
        return;
    namespace G = Settings::gui;
    const auto caption = [this](GuiWidget* parent, const std::string& name, const std::string& text,
                                const std::string& tooltip, std::int32_t textWidth, std::int32_t x, std::int32_t y) {
        auto* label = create<GuiWidgetLabel>(name, parent);
        label->setTextMinWidth(textWidth);
        label->setTextDirection(1);
        label->setText(text);
        label->getTooltip()->setText(tooltip);
        label->setPosition(x, y);
        return label;
    };
    // Needs a label that is already positioned, because the slider starts 2 to the right of its
    // edge. The range is left unset here and is given further down, before the handler is
    // connected.
    const auto slider = [this](GuiWidget* parent, const std::string& name, const std::string& tooltip,
                               GuiWidgetLabel* label, std::int32_t y) {
        auto* made = create<GuiWidgetSlider>(name, parent);
        made->getTooltip()->setText(tooltip);
        made->setPosition(label->getRight() + 2, y);
        made->setSize(100, 11);
        return made;
    };
    const auto check = [this](GuiWidget* parent, const std::string& name, const std::string& text,
                              const std::string& tooltip, std::int32_t y) {
        auto* box = create<GuiWidgetCheckBox>(name, parent);
        box->setText(text);
        box->getTooltip()->setText(tooltip);
        box->setPosition(2, y);
        return box;
    };

    // Configuration.
    GuiWidgetGroupBox* configuration = makeGroup(tab, "tabGuiFldConfiguration", "Configuration",
                                                 "Common GUI configuration.", 2, 6, tab->getWidth() - 4, 45);
    const std::string blinkTooltip = "Cursor blink rate for text input widgets.";
    GuiWidgetLabel* blinkLabel =
        caption(configuration, "tabGuiLblCursorBlinkRate", "Cursor blink rate:", blinkTooltip, 100, 2, 9);
    tabGuiSldCursorBlinkRate = slider(configuration, "tabGuiSldCursorBlinkRate", blinkTooltip, blinkLabel, 7);
    tabGuiChkFont = check(configuration, "tabGuiChkFont", "Use TrueType/OpenType font.",
                          "Changing this might require a client restart, because it will cause visual glitches.",
                          tabGuiSldCursorBlinkRate->getBottom() + 3);
    const std::string delayTooltip =
        "Keyboard delay controls, how fast the GUI reacts to repeat a key that's held down.";
    GuiWidgetLabel* delayLabel = caption(configuration, "tabGuiLblKeyboardDelay", "Keyboard delay:", delayTooltip,
                                         100, 2, tabGuiChkFont->getBottom() + 5);
    tabGuiSldKeyboardDelay =
        slider(configuration, "tabGuiSldKeyboardDelay", delayTooltip, delayLabel, tabGuiChkFont->getBottom() + 3);

    // Colors: two columns of four pickers, then the theme list.
    GuiWidgetGroupBox* colours = makeGroup(tab, "tabGuiFldColors", "Colors", "Colors options for GUI.", 2,
                                           configuration->getBottom() + 7, tab->getWidth() - 4, 89);
    // One entry per colour, so that creating a picker and connecting its handler are driven by the
    // same data. The pointer to member says which field of the window receives the picker.
    struct PickerRow {
        GuiWidgetPicker* GuiWindowOptions::*member;
        const char* label;
        const char* picker;
        const char* text;
        const char* tooltip;
        void (*handler)(GuiWidgetPickerColor*, const sf::Color&);
    };
    using W = GuiWindowOptions;
    // The first index is the column, the second the row. A colour added here also needs an entry
    // in both arrays of onGuiColorTheme, and the array sizes and loop bounds there and here are
    // fixed numbers.
    const PickerRow columns[2][4] = {
        {{&W::tabGuiPckActive, "tabGuiLblActive", "tabGuiPckActive", "Active:",
          "Active widget color for the last widget you have interacted with.", &W::onGuiColorActive},
         {&W::tabGuiPckBackground, "tabGuiLblBackground", "tabGuiPckBackground", "Background:",
          "Background color for almost everything.", &W::onGuiColorBackground},
         {&W::tabGuiPckDefault, "tabGuiLblDefault", "tabGuiPckDefault", "Default:",
          "Default color which should never appear anywhere.", &W::onGuiColorDefault},
         {&W::tabGuiPckDisabled, "tabGuiLblDisabled", "tabGuiPckDisabled", "Disabled:",
          "Disabled color for widgets that got disabled.", &W::onGuiColorDisabled}},
        {{&W::tabGuiPckForeground, "tabGuiLblForeground", "tabGuiPckForeground", "Foreground:",
          "Foreground color for almost everything.", &W::onGuiColorForeground},
         {&W::tabGuiPckHover, "tabGuiLblHover", "tabGuiPckHover", "Hover:",
          "Hover color for the widget your mouse is currently pointing on.", &W::onGuiColorHover},
         {&W::tabGuiPckPressed, "tabGuiLblPressed", "tabGuiPckPressed", "Pressed:",
          "Pressed color for the widget you currently pressing on.", &W::onGuiColorPressed},
         {&W::tabGuiPckSelected, "tabGuiLblSelected", "tabGuiPckSelected", "Selected:",
          "Selected color is for the widget that is currently selected, f.e. in a list box.", &W::onGuiColorSelected}},
    };
    // Holds the left pickers by row; the right column takes its x from them, so the left column
    // has to be finished first.
    GuiWidgetPickerColor* firstColumn[4] = {};
    for (int column = 0; column < 2; ++column) {
        std::int32_t y = 6;
        for (int row = 0; row < 4; ++row) {
            const PickerRow& entry = columns[column][row];
            const std::int32_t x = column == 0 ? 2 : firstColumn[row]->getRight() + 2;
            GuiWidgetLabel* label = caption(colours, entry.label, entry.text, entry.tooltip, 85, x, y + 5);
            auto* picker = create<GuiWidgetPickerColor>(entry.picker, colours);
            picker->getTooltip()->setText(entry.tooltip);
            picker->setPosition(label->getRight() + 2, y);
            // A 16 x 16 cell: with the matrix's spacing the picker is 18 x 18.
            picker->setSize(16, 16);
            this->*entry.member = picker;
            if (column == 0)
                firstColumn[row] = picker;
            // Rows follow the real bottom of the picker: with pickers 18 high they start at 6, 27,
            // 48 and 69, and the last ends at 87 in a group 89 high.
            y = picker->getBottom() + 3;
        }
    }
    const std::string themeTooltip = "Select a predefined color theme.";
    tabGuiLstColorTheme = create<GuiWidgetListBox>("tabGuiLstColorTheme", colours);
    tabGuiLstColorTheme->getTooltip()->setText(themeTooltip);
    tabGuiLstColorTheme->setPosition(tabGuiPckForeground->getRight() + 3, 6);

    // Reshade.
    GuiWidgetGroupBox* reshade = makeGroup(tab, "tabGuiFldReshade", "Reshade", "Reshade specific GUI options.", 2,
                                           colours->getBottom() + 7, tab->getWidth() - 4, 33);
    tabGuiChkReshade = check(reshade, "tabGuiChkReshade", "Enable \"reshade\"",
                             "This will add an alpha channel (transparency) to the GUI windows when enabled.", 6);
    const std::string alphaTooltip =
        "Configures window transparency.\nMin = 0 = fully transparent\nMax = 255 = fully opaque";
    GuiWidgetLabel* alphaLabel = caption(reshade, "tabGuiLblReshadeAlpha", "Alpha channel opacity:", alphaTooltip, 120,
                                         2, tabGuiChkReshade->getBottom() + 5);
    tabGuiSldReshadeAlpha_ =
        slider(reshade, "tabGuiSldReshadeAlpha_", alphaTooltip, alphaLabel, alphaLabel->getY() - 2);

    // The ranges start at the settings, clamped, without their handlers.
    tabGuiSldCursorBlinkRate->getRanging()->set<std::int32_t>(10, G::cursorBlinkRate.get(), 1000, true);
    tabGuiSldKeyboardDelay->getRanging()->set<float>(0.0f, G::keyboardDelay.get(), 1.0f, true);
    tabGuiSldReshadeAlpha_->getRanging()->set<std::uint32_t>(0, G::reshadeAlpha.get(), 255, true);

    // The themes, by id, titled.
    std::vector<GuiWidgetListBox::Item> themes;
    // Rows are added in the order of Gui::colorThemes, and onGuiColorTheme uses the selected row
    // number as an index into that same collection; sorting or filtering the rows would pick the
    // wrong theme.
    for (const GuiColorTheme& theme : Gui::colorThemes)
        themes.push_back({theme.id, theme.title});
    tabGuiLstColorTheme->addItems(themes);
    // Of the 20, 3 are the gap to the pickers and 17 stay free on the right for the scroll bar:
    // with an inner width of 400 and Foreground ending at 250, the list runs from 253 to 383.
    tabGuiLstColorTheme->setSize(colours->getWidth() - colours->getPaddingLeft() - colours->getPaddingRight() -
                                     tabGuiPckForeground->getRight() - 20,
                                 colours->getHeight() - colours->getPaddingTop() - colours->getPaddingBottom() - 8);
    tabGuiLstColorTheme->scrollTo(0);
    tabGuiScbColorTheme = create<GuiWidgetScrollBar>("tabGuiScbColorTheme", colours);
    tabGuiScbColorTheme->getTooltip()->setText(themeTooltip);
    tabGuiScbColorTheme->attach(tabGuiLstColorTheme);

    // Connected only now that the starting values are in place; otherwise setting a range could
    // write a setting back or change the running interface while the tab is still being built.
    tabGuiChkFont->setOnCheckBoxChecked(&GuiWindowOptions::onGuiFont);
    tabGuiChkReshade->setOnCheckBoxChecked(&GuiWindowOptions::onGuiReshade);
    tabGuiSldCursorBlinkRate->getRanging()->setOnChange(&GuiWindowOptions::onGuiCursorBlinkRate);
    tabGuiSldKeyboardDelay->getRanging()->setOnChange(&GuiWindowOptions::onGuiKeyboardDelay);
    tabGuiSldReshadeAlpha_->getRanging()->setOnChange(&GuiWindowOptions::onGuiReshadeAlpha);
    // The members have the base type GuiWidgetPicker. The cast is valid because the loop above
    // created each of them as a GuiWidgetPickerColor; an entry with another picker type would
    // break it.
    for (const auto& column : columns)
        for (const PickerRow& entry : column)
            static_cast<GuiWidgetPickerColor*>(this->*entry.member)->setOnPickerColorChange(entry.handler);
    tabGuiLstColorTheme->setOnListBoxSelect(&GuiWindowOptions::onGuiColorTheme);
}

// Changes the running value only; the setting that was read when the tab was built stays as it is.
// The value is read as the type the range was set with.
void GuiWindowOptions::onGuiCursorBlinkRate(GuiFeatureRanging* ranging)
{
    if (ranging != nullptr)
        Gui::cursorBlinkRate = ranging->getValue<std::int32_t>();
}

void GuiWindowOptions::onGuiKeyboardDelay(GuiFeatureRanging* ranging)
{
    if (ranging != nullptr)
        Gui::keyboardDelay = ranging->getValue<float>();
}

void GuiWindowOptions::onGuiFont(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (box != nullptr)
        Gui::trueTypeFont = box->isChecked();
}

// The eight colour handlers each write one field of Gui::theme and ignore which picker called, so
// the pairing of picker and field rests entirely on the table in buildTabGui.
void GuiWindowOptions::onGuiColorActive(GuiWidgetPickerColor*, const sf::Color& colour) { Gui::theme.active = colour; }

void GuiWindowOptions::onGuiColorBackground(GuiWidgetPickerColor*, const sf::Color& colour)
{
    Gui::theme.background = colour;
}

void GuiWindowOptions::onGuiColorDefault(GuiWidgetPickerColor*, const sf::Color& colour)
{
    Gui::theme.defaultColor = colour;
}

void GuiWindowOptions::onGuiColorDisabled(GuiWidgetPickerColor*, const sf::Color& colour)
{
    Gui::theme.disabled = colour;
}

void GuiWindowOptions::onGuiColorForeground(GuiWidgetPickerColor*, const sf::Color& colour)
{
    Gui::theme.foreground = colour;
}

void GuiWindowOptions::onGuiColorHover(GuiWidgetPickerColor*, const sf::Color& colour) { Gui::theme.hover = colour; }

void GuiWindowOptions::onGuiColorPressed(GuiWidgetPickerColor*, const sf::Color& colour)
{
    Gui::theme.pressed = colour;
}

void GuiWindowOptions::onGuiColorSelected(GuiWidgetPickerColor*, const sf::Color& colour)
{
    Gui::theme.selected = colour;
}

// Checks everything before changing anything: a missing picker or an unusable row leaves the
// colours and reshade as they were.
void GuiWindowOptions::onGuiColorTheme(GuiWidgetListBox* list, GuiEvent&)
{
    GuiWindowOptions* window = of(list);
    if (window == nullptr)
        return;
    // The order must match the colours array below, since the two are paired by index; swapping
    // two entries in only one of them would give two pickers each other's colour.
    GuiWidgetPicker* GuiWindowOptions::*const order[] = {
        &GuiWindowOptions::tabGuiPckActive,   &GuiWindowOptions::tabGuiPckBackground,
        &GuiWindowOptions::tabGuiPckDefault,  &GuiWindowOptions::tabGuiPckDisabled,
        &GuiWindowOptions::tabGuiPckForeground, &GuiWindowOptions::tabGuiPckHover,
        &GuiWindowOptions::tabGuiPckPressed,  &GuiWindowOptions::tabGuiPckSelected};
    GuiWidgetPickerColor* pickers[8] = {};
    for (std::size_t i = 0; i < 8; ++i) {
        pickers[i] = dynamic_cast<GuiWidgetPickerColor*>(window->*order[i]);
        if (pickers[i] == nullptr)
            return;
    }
    const int index = list->getSelectedIndex();
    // Row 0 is passed over, as is any negative index; with five themes, rows 1 to 4 take effect.
    // The lower bound is tested first, so the cast to an unsigned type never sees a negative
    // number.
    if (index < 1 || static_cast<std::size_t>(index) >= Gui::colorThemes.size())
        return;
    const GuiColorTheme theme = Gui::colorThemes[static_cast<std::size_t>(index)];
    const sf::Color colours[8] = {theme.active,     theme.background, theme.defaultColor, theme.disabled,
                                  theme.foreground, theme.hover,      theme.pressed,      theme.selected};
    for (std::size_t i = 0; i < 8; ++i)
        pickers[i]->setColor(colours[i]);
    if (window->tabGuiChkReshade != nullptr)
        window->tabGuiChkReshade->setChecked(false);
    // Written separately from the check box, which may be missing, so that the setting ends up off
    // either way.
    Settings::gui::reshade.set(false);
    Gui::reshadeAll();
}

// The setting is written before Gui::reshadeAll, which takes no argument and so has to find the
// new state already in place.
void GuiWindowOptions::onGuiReshade(GuiWidgetCheckBox* box, GuiEvent&)
{
    if (box == nullptr)
        return;
    Settings::gui::reshade.set(box->isChecked());
    Gui::reshadeAll();
}

// The opacity is stored whether or not reshade is switched on. It is read as unsigned, like its
// range of 0 to 255, and written before the call that applies it.
void GuiWindowOptions::onGuiReshadeAlpha(GuiFeatureRanging* ranging)
{
    if (ranging == nullptr)
        return;
    Settings::gui::reshadeAlpha.set(ranging->getValue<std::uint32_t>());
    Gui::reshadeAll();
}

} // namespace CVAClient
