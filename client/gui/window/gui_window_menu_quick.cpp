/*
 * Builds a window with one picker whose pop-up panel carries rows of buttons, and sends a click on
 * one of them to the handler of the menu that owns it. One constant table serves twice: the build
 * places the buttons from it, and trampoline looks the clicked button's name up in it. The panel
 * is created under a separate layer, not under the window, so a click finds its menu through the
 * panel's watch on the picker, and colour passes visit the panel on their own. The handlers end in
 * runMenuSlot with the slot name of their action. In execute the static cycleColor is written
 * before applyCycleColor reads it.
 */
#include "client/gui/window/gui_window_menu_quick.h"

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/window/gui_window_dialog.h"

#include <cstring>
#include <vector>

namespace CVAClient {
namespace {

constexpr std::int32_t quickButtonSize = 32;
constexpr std::int32_t gap = 3;
constexpr std::int32_t margin = 2;
constexpr double quickHueStep = 0.1;

using QuickHandler = void (GuiWindowMenuQuick::*)(GuiWidgetButton*, GuiEvent&);

// The name is the key by which a click finds its handler again, so it has to be unique in the
// table: rowNamed returns the first match.
struct QuickButtonRow {
    const char* name;
    const char* caption;
    const char* tooltip;
    QuickHandler handler;
};

using Q = GuiWindowMenuQuick;

// The pop-up's rows, in creation order.
const std::vector<std::vector<QuickButtonRow>> quickButtonRows = {
    {
        {"btnDeveloperEditorItem", "ItEd", "Developer: Item editor", &Q::doDeveloperEditorItem},
        {"btnDeveloperFPS", "FPS", "Developer: FPS (CTRL+SHIFT+F)", &Q::doDeveloperFPS},
        {"btnDeveloperPerformance", "Perf", "Developer: Performance (CTRL+SHIFT+P)", &Q::doDeveloperPerformance},
        {"btnDeveloperWatcher", "Wtch", "Developer: Watcher (CTRL+SHIFT+W)", &Q::doDeveloperWatcher},
    },
    {
        {"btnFabricate", "Fab", "Fabricate: Menu", &Q::doFabricate},
        {"btnFabricateCombine", "Cmb", "Fabricate: Combine", &Q::doFabricateCombine},
        {"btnFabricateConduit", "Cndt", "Fabricate: Conduit", &Q::doFabricateConduit},
        {"btnFabricateEnchant", "Echt", "Fabricate: Enchant", &Q::doFabricateEnchant},
        {"btnFabricateSalvage", "Slvg", "Fabricate: Salvage", &Q::doFabricateSalvage},
        {"btnFabricateUpgrade", "Upgr", "Fabricate: Upgrade", &Q::doFabricateUpgrade},
    },
    {
        {"btnPlayerLocker", "Lckr", "Player: Locker", &Q::doPlayerLocker},
        {"btnPlayerMap", "Map", "Player: Map", &Q::doPlayerMap},
        {"btnPlayerPet", "Pet", "Player: Pet control", &Q::doPlayerPet},
        {"btnPlayerPsi", "Psi", "Player: Psion list", &Q::doPlayerPsi},
        {"btnPlayerStatus", "Sts", "Player: Status", &Q::doPlayerStatus},
        {"btnPlayerTrain", "Trn", "Player: Train skills", &Q::doPlayerTrain},
    },
    {
        {"btnToolCalculator_", "Calc", "Tool: Calculator", &Q::doToolCalculator},
    },
    {
        {"btnSystemHelp", "Help", "System: Help", &Q::doSystemHelp},
        {"btnSystemLauncher", "Lchr", "System: Launcher", &Q::doSystemLauncher},
        {"btnSystemMenuMain", "Mnu", "System: Main menu", &Q::doSystemMenuMain},
        {"btnSystemOptions", "Opts", "System: Options", &Q::doSystemOptions},
        {"btnSystemQuickref", "QRef", "System: Quick reference", &Q::doSystemQuickref},
        {"btnSystemQuit", "Quit", "System: Quit game", &Q::doSystemQuit},
    },
};

// Searches the rows in order and compares the text, not the pointers. The result points into the
// constant table, so it stays valid after the call; a name that is not listed gives null.
const QuickButtonRow* rowNamed(const std::string& name)
{
    for (const std::vector<QuickButtonRow>& row : quickButtonRows)
        for (const QuickButtonRow& entry : row)
            if (name == entry.name)
                return &entry;
    return nullptr;
}

// The Normal and Disabled colours show the widget's own colour from now on.
void leaveQuickTheme(GuiWidget* widget)
{
    widget->getColorizable()->setNormalAndDisabledUseTheme(false);
}

} // namespace

// Takes the colour from cycleColor when it is called, so execute has to store the new hue before
// passing this to Gui::forEach.
const std::function<void(GuiWidget*)> GuiWindowMenuQuick::applyCycleColor = [](GuiWidget* widget) {
    if (widget == nullptr)
        return;
    widget->getColorizable()->setNormalAndDisabled(cycleColor);
};

GuiWindowMenuQuick::GuiWindowMenuQuick(const std::string& name) : GuiWindow(name)
{
    type_ = GuiType::WindowMenuQuick;
    // The player keeps flying while it is active.
    blocksGameInput_ = false;
}

GuiWindowMenuQuick::~GuiWindowMenuQuick()
{
    for (const std::string& slotName : slotNames())
        setSlot(slotName, nullptr);
    // The picker, a child of this window, destroys the pop-up.
    reactor_ = nullptr;
}

void GuiWindowMenuQuick::build()
{
    if (built_)
        return;
    setBuilt(true);
    updatePosition();
    setTitle("");
    rememberPosition(true, 96.38671875f, 83.984375f);
    resize(32, 32, true);

    pckMenu_ = create<GuiWidgetPicker>("pckMenu");
    pckMenu_->setPosition(2, 2);
    btnActor_ = create<GuiWidgetButton>("btnActor", pckMenu_);
    btnActor_->setText("QM");
    // The window was resized to 32 x 32 above, so the button becomes 32 - 4 = 28 pixels square and
    // leaves a rim of 2 pixels on each side.
    btnActor_->setSize(getWidth() - 4, getHeight() - 4);
    btnActor_->getTooltip()->setText("Quick menu");
    pckMenu_->setButton(btnActor_);
    pckMenu_->initButton();
    // The picker takes the size of its button, so this has to follow the button's setSize.
    pckMenu_->setSize(btnActor_->getWidth(), btnActor_->getHeight());

    // The parent is a layer of the interface, not this window. That is why the theme and colour
    // passes name the panel separately.
    reactor_ = create<GuiWidgetPanel>("GuiWindowMenuQuickReactor", Gui::layer(2));
    reactor_->getColorizable()->setEnabled(true);
    pckMenu_->setPopup(reactor_);
    pckMenu_->initPopup();

    GuiWidgetButton* last = nullptr;
    std::int32_t y = margin;
    for (const std::vector<QuickButtonRow>& row : quickButtonRows) {
        std::int32_t x = margin;
        for (const QuickButtonRow& entry : row) {
            auto* button = create<GuiWidgetButton>(entry.name, reactor_);
            button->setText(entry.caption);
            // All the pop-up buttons share one callback; the name given at creation tells them
            // apart, so it must not change later.
            button->setOnButtonClick(&GuiWindowMenuQuick::trampoline);
            button->setPosition(x, y);
            button->setSize(quickButtonSize, quickButtonSize);
            button->getTooltip()->setText(entry.tooltip);
            // The step is 32 + 3 = 35, so a row runs over x 2, 37, 72, 107, 142 and 177.
            x = button->getX() + button->getWidth() + gap;
            last = button;
        }
        // Relies on each table row holding at least one button: an empty first row would leave
        // last null here, and a later empty one would repeat the position of the row before.
        y = last->getY() + last->getHeight() + gap;
    }
    // Measured from the last button alone: 177 + 32 + 2 = 211 wide and 142 + 32 + 2 = 176 high.
    // This holds because the last row has six buttons, as many as the longest row; with a shorter
    // last row the panel would be too narrow for the others.
    reactor_->setSize(last->getX() + last->getWidth() + margin, last->getY() + last->getHeight() + margin);

    Gui::forEach(this, true, leaveQuickTheme);
    Gui::forEach(reactor_, true, leaveQuickTheme);

    setBuilt(true);
    updatePosition();
}

void GuiWindowMenuQuick::execute(const float& elapsed)
{
    if (!isEnabled() || !isVisible())
        return;
    // Counted after the test above, so a hidden or disabled menu adds nothing to the profile.
    GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiWindow::execute(elapsed);
    GuiFeatureColorizable* colours = getColorizable();
    cycleColor = colours->cycleHue(quickHueStep);
    colours->setNormalAndDisabled(cycleColor);
    if (!applyCycleColor)
        return;
    Gui::forEach(this, true, applyCycleColor);
    // The panel is null until the build, and the pass over the window does not reach it.
    if (reactor_ != nullptr)
        Gui::forEach(reactor_, true, applyCycleColor);
}

GuiWindowMenuQuick* GuiWindowMenuQuick::fromButton(GuiWidget* button)
{
    if (button == nullptr)
        return nullptr;
    GuiWidget* panel = button->getParent();
    if (panel == nullptr || panel->getType() != GuiType::WidgetPanel || !panel->hasWatchable())
        return nullptr;
    const GuiFeatureWatchable* watch = panel->getWatchable();
    // The subject is an untyped pointer. The watch kind is what allows the cast to a widget below,
    // and the widget's type tag then allows the cast to a picker, so neither check can be left out
    // or moved behind its cast.
    if (watch->getType() != Watch::Widget || watch->getSubject() == nullptr)
        return nullptr;
    // A pop-up's watch names its picker, which destroys the pop-up when it
    // dies: the widget it names is alive.
    auto* named = static_cast<GuiWidget*>(const_cast<void*>(watch->getSubject()));
    if (named->getType() != GuiType::WidgetPicker)
        return nullptr;
    auto* picker = static_cast<GuiWidgetPicker*>(named);
    // Closing comes before the window is checked, so the pop-up also closes when null is returned
    // below. For a click it means that the pop-up is closed before the handler runs.
    picker->closePopup();
    GuiWidget* window = picker->getWindow();
    if (window == nullptr || window->getType() != GuiType::WindowMenuQuick)
        return nullptr;
    return static_cast<GuiWindowMenuQuick*>(window);
}

// Resolves the menu first and the table row second. A button whose name is not in the table runs
// nothing, but its pop-up has been closed by then.
void GuiWindowMenuQuick::trampoline(GuiWidgetButton* button, GuiEvent& event)
{
    GuiWindowMenuQuick* menu = fromButton(button);
    if (menu == nullptr)
        return;
    if (const QuickButtonRow* row = rowNamed(button->getName()))
        (menu->*(row->handler))(button, event);
}

void GuiWindowMenuQuick::setOnMenu(const char* slotName, Slot slot)
{
    // A slot set while there is no quick menu is lost, so the menu has to exist before callbacks
    // are installed.
    if (Gui::MenuQuick != nullptr)
        Gui::MenuQuick->setSlot(slotName, std::move(slot));
}

GuiWindowSlots::Slot GuiWindowMenuQuick::getOnMenu(const char* slotName)
{
    // Without a menu the caller receives a default-made Slot and has to test it before calling it.
    return Gui::MenuQuick != nullptr ? Gui::MenuQuick->getSlot(slotName) : Slot();
}

} // namespace CVAClient
