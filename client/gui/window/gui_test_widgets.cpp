/*
 * Builds the demo pages of the interface test environment, one tab per widget kind, and the
 * handlers their buttons call. A page function opens a PageFrame, which asks the gate and starts a
 * profiling block, then gets a tab from guiTestWidgetPage and returns early when there is none;
 * otherwise it creates the widgets under that tab and places them by margins and the sizes of
 * their neighbours. The handlers run later, on clicks, and find their windows by name instead of
 * through stored pointers. Some widgets watch shared variables such as guiTestMouseX by address,
 * so they follow the runner's values without a call from here.
 */
#include "client/gui/window/gui_test_widgets.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_provider.h"
#include "client/config/configuration_property.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/feature/gui_feature_draggable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_state.h"
#include "client/gui/gui_test_config.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_diagram.h"
#include "client/gui/widget/gui_widget_editable.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_panel.h"
#include "client/gui/widget/gui_widget_panel_item.h"
#include "client/gui/widget/gui_widget_picker.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_slider.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_test_slots.h"
#include "client/gui/window/gui_test_state.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/gui/window/gui_window_info_item.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/random.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace CVAClient {

namespace {

// The characters of the random window names.
const char* const randomNameAlphabet = "abcdefghijklm0123456789nopqrstuvwxyz";

const char* const treeNodeTooltip = "Click to select node in tree.";

// The same passage twice over, which makes a tooltip of several hundred characters for the inner
// panel of the panel page.
const char* const panelSampleText =
    "Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et "
    "dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea rebum. Stet "
    "clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet. "
    "Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut labore et "
    "dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores et ea rebum. Stet "
    "clita kasd gubergren, no sea takimata sanctus est Lorem ipsum dolor sit amet.";

// The text block's sample: two chat commands, two items, two help pages and
// the game's and the developers' test sites.
std::string textBlockSample()
{
    // A function and not a constant like the other samples, because the site address comes from
    // Services::webPages() at the moment the page is built. The text mixes plain words, bracketed
    // link tags and two bare web addresses.
    return "\nCommands: [&c/?] and [&c!?].\nItems: [&i4000] and [&i4001].\n"
           "Help: [&hGameplay/Mining] and [&hModding/Overview].\n"
           + Services::webPages().site + " and https://test.corvessa.invalid.\n";
}

// The page frame of a test: its switches and its profiling block, then the
// page. Null when the switches say no.
struct PageFrame {
    // The gate is asked here, once per test; the page functions read the stored answer in open and
    // do not ask again.
    explicit PageFrame(const char* test) : open(guiTestWidgetGate(test))
    {
        // A closed test gets no profiling block. With an open one the block lives as long as the
        // frame, so the frame has to be a named local of the page function: a temporary would end
        // the measurement before the first widget is created. An early return ends it properly
        // too.
        if (open)
            block = std::make_unique<Log::Profiler>(std::string(test));
    }
    bool open;
    std::unique_ptr<Log::Profiler> block;
};

// Looks on GUI layer 1. The cast gives null both when nothing of that name is found and when the
// widget found is not a GuiWindow, so callers need one null check for both cases.
GuiWindow* findTestWindow(const std::string& name)
{
    return dynamic_cast<GuiWindow*>(Gui::findWidget(Gui::layer(1), name));
}

// Runs as the first button's handler of the question that guiTestAskWindow2 shows, which is why it
// deals with an open dialog, unlike guiTestOpenWindow.
void guiTestOpenWindow2(GuiWidgetButton*, GuiEvent&)
{
    GuiProfiler::log("Open window 2...");
    GuiWindow* window = findTestWindow("testWindow2");
    if (window == nullptr)
        return;
    // The window was looked up first, so a missing window leaves the dialog on screen. The dialog
    // is hidden before showModal(), so that the question is out of the way when the window takes
    // over as the modal one.
    if (Gui::Dialog != nullptr)
        Gui::Dialog->hide();
    window->showModal();
}

// Shows the window without making it modal. When the window is missing, the log line is the only
// effect.
void guiTestOpenWindow(GuiWidgetButton*, GuiEvent&)
{
    GuiProfiler::log("Open window...");
    if (GuiWindow* window = findTestWindow("testWindow"))
        window->show();
}

// Does not open the window itself: it shows a yes/no question and hands guiTestOpenWindow2 to
// button A. No handler is set here for the other button, and without a dialog nothing more
// happens.
void guiTestAskWindow2(GuiWidgetButton*, GuiEvent&)
{
    GuiWindowDialog* dialog = GuiWindowDialog::showMessage("Do you want to open window 2?", "Open window 2?",
                                                           DialogType::Default, DialogButtons::YesNo, nullptr, 0.0f);
    if (dialog != nullptr)
        dialog->setOnButtonA(guiTestOpenWindow2);
}

// Each click creates another window instead of reusing one. Eight characters from an alphabet of
// 36 give about 2.8 million million names, so a clash with an earlier window is very unlikely,
// though nothing checks for it.
void guiTestRandomItemWindow(GuiWidgetButton*, GuiEvent&)
{
    const Log::Profiler block("guiTestWidgetButton Random Window...");
    const std::string name = "randomItem_" + Trellum::randomString(8, randomNameAlphabet);
    auto* window = Gui::create<GuiWindowInfoItem>(name, "");
    window->build();
    window->show();
    // Only the low byte of the alpha setting is used, so values above 255 wrap instead of being
    // clamped: 300 becomes 44 and 256 becomes 0.
    Gui::reshade(window, Settings::gui::reshade.get(),
                 static_cast<unsigned char>(Settings::gui::reshadeAlpha.get() & 0xFFu));
    // The dump goes to standard output and not to the log; the flush makes it appear at once even
    // when the output is buffered.
    std::printf("%s", Gui::dumpHierarchy(window, 0).c_str());
    std::fflush(stdout);
}

// Creates a new dialog under a random name on each click, like guiTestRandomItemWindow, and fills
// it with a random progress value. No pointer to it is kept after the handler returns, so the
// dialog is told to destroy itself when closed.
void guiTestRandomProgressDialog(GuiWidgetButton*, GuiEvent&)
{
    const std::string name = "dialogProgress_" + Trellum::randomString(16, randomNameAlphabet);
    auto* dialog = Gui::create<GuiWindowDialogProgress>(name, name);
    dialog->build();
    dialog->setShowCancel(true);
    dialog->setDestroyOnClose(true);
    dialog->setPercentMode(true);
    const int value = Trellum::randomRange<int>(Trellum::RandomRequest<int>(0, 100, 0));
    // Small values switch the bar animation on, the others switch it off: 10 still animates, 11
    // does not. The same value then goes into the message and the bar, so the two agree.
    dialog->setBarAnimation(value <= 10);
    dialog->setup("Progress at " + std::to_string(value) + " of 100.", 0, value, 100);
    dialog->show();
}

// Shared by the pages for buttons with a caption and a fixed place. The callback is taken by value
// and moved into the button, so plain functions and capturing lambdas both work; whatever a lambda
// captures by pointer must still exist when the click comes.
GuiWidgetButton* makeButton(const std::string& name, GuiWidget* parent, const std::string& caption, int x, int y,
                            int width, int height, GuiWidgetButton::Callback callback)
{
    auto* button = Gui::create<GuiWidgetButton>(name, parent);
    button->setText(caption);
    button->setOnButtonClick(std::move(callback));
    button->setPosition(x, y);
    button->setSize(width, height);
    return button;
}

// Adds one 200 by 200 image to a row. The caller passes the image made before it, or null for the
// first, and sets the texture on the returned image afterwards. The name serves as widget name,
// tooltip text and log text.
GuiWidgetImage* guiTestAddImage(GuiWidget* page, GuiWidgetImage* previous, const std::string& name)
{
    auto* image = Gui::create<GuiWidgetImage>(name, page);
    GuiFeatureColorizable* colours = image->getColorizable();
    colours->setEnabled(true);
    colours->setBackground(sf::Color::Magenta);
    colours->setBackgroundUseTheme(false);
    GuiFeatureTooltip* tooltip = image->getTooltip();
    // The tooltip is off unless there is a text for it, so an image with an empty name gets none.
    tooltip->setEnabled(false);
    if (!name.empty()) {
        tooltip->setText(name);
        tooltip->setEnabled(true);
    }
    image->setOnImageClick(
        [](GuiWidgetImage* clicked, GuiEvent&) { GuiProfiler::log("Image clicked: " + clicked->getName()); });
    image->setSize(200, 200);
    // The row grows to the right from the previous image's edge: the first image stands at x 5,
    // the second at 5 + 200 + 5 = 210, the third at 415. The size is set above, before the next
    // call reads it.
    const int x = previous != nullptr ? previous->getX() + previous->getWidth() + guiTestMargin : guiTestMargin;
    image->setPosition(x, guiTestMargin);
    return image;
}

// Gives the label a fixed caption and a value that follows an int. The label gets the address, not
// a copy, so the int must outlive it; the callers pass the global mouse coordinates. The question
// mark is what the value holds until the watch supplies a number.
void setupWatchingLabel(GuiWidgetLabel* label, const std::string& caption, int* subject)
{
    label->setPadding(0);
    label->setTextDirection(1);
    label->setTextMinWidth(175);
    label->setText(caption);
    label->autoSize();
    label->setValueDirection(1);
    label->setValueMinWidth(40);
    label->setValue("?");
    GuiFeatureWatchable* watch = label->getWatchableValue();
    watch->reset();
    watch->setEnabled(true);
    watch->watch(subject);
}

// Lays out a bar for the range 0 to 1024 and ties it to an int by address. The subject must not be
// null, since it is read here at once, and it must outlive the bar.
void setupProgressBar(GuiWidgetProgressBar* bar, const std::string& caption, int x, int y, int width, int height,
                      Orientation orientation, bool reversed, int* subject)
{
    bar->setText(caption);
    bar->setColorByValue(true, sf::Color::Red, sf::Color::Green);
    bar->setPadding(1, 1, 1, 1);
    bar->setPosition(x, y);
    bar->setSize(34, 12);
    bar->setSize(width, height);
    bar->setOrientation(orientation);
    bar->setReverse(reversed);
    GuiFeatureRanging* ranging = bar->getRanging();
    ranging->set<int>(0, *subject, 1024, true);
    // Replaces the value just read from the subject with 384, which is 37.5 percent of 1024. The
    // bar therefore starts from a fixed position, and the watch set up below takes over from
    // there.
    ranging->setValue<int>(384, true);
    GuiFeatureWatchable* watch = bar->getWatchable();
    watch->reset();
    watch->setEnabled(true);
    watch->watch(subject);
}

// Used by both the tree's handler and the nodes' own handler; the prefix tells their lines apart.
// The id is cast to match %llu whatever integer type getId() returns. The node must not be null.
void printTreeLine(const char* prefix, const GuiWidgetTreeBox::Node* node)
{
    std::printf("%s: #%llu '%s' \"%s\"\n", prefix, static_cast<unsigned long long>(node->getId()),
                node->getName().c_str(), node->getText().c_str());
    std::fflush(stdout);
}

} // namespace

bool guiTestWidgetGate(const std::string& test)
{
    // The order matters: the null test has to come before isEnabled(), and outside a run, when the
    // tab control is null, the configuration is not asked at all.
    return guiTestTabControl != nullptr && guiTestTabControl->isEnabled() && guiTestConfigInt("widgets", "", 1)
           && guiTestConfigInt(test, "testWidgets", 1);
}

GuiWidgetTabItem* guiTestWidgetPage(const std::string& page, const std::string& title)
{
    if (guiTestTabControl == nullptr)
        return nullptr;
    guiTestTabControl->createTab(page, title);
    // The tab is fetched by its name, so page names must differ from one another within the tab
    // control, or a page could receive another page's tab.
    return guiTestTabControl->getTabByName(page);
}

// The buttons are stacked by adding up the heights above plus one margin per gap. With heights 50,
// 25 and 25 the four start at y 5, 60, 90 and 120, so changing one height moves the buttons below
// it.
void guiTestWidgetButton()
{
    const PageFrame frame("guiTestWidgetButton");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabButton", "Button") : nullptr;
    if (page == nullptr)
        return;
    auto* button = makeButton("testButton", page, "Window", guiTestMargin, guiTestMargin, 50, 50, guiTestOpenWindow);
    auto* button2 = makeButton("testButton2", page, "Dialog", guiTestMargin, button->getHeight() + 2 * guiTestMargin,
                               50, 25, guiTestAskWindow2);
    button2->getTexturable()->setInteractive5(AssetProvider::get<AssetImageSingle>("graphic_button50x25"), true, 5,
                                              {1, 2, 3, 4, 5});
    auto* button3 = makeButton("testButton3", page, "Create random item info", guiTestMargin,
                               button->getHeight() + button2->getHeight() + 3 * guiTestMargin, 200, 25,
                               guiTestRandomItemWindow);
    makeButton("testButton4", page, "Create random progress dialog", guiTestMargin,
               button->getHeight() + button2->getHeight() + button3->getHeight() + 4 * guiTestMargin, 200, 25,
               guiTestRandomProgressDialog);
}

void guiTestWidgetCheckBox()
{
    const PageFrame frame("guiTestWidgetCheckBox");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabCheckBox", "CheckBox") : nullptr;
    if (page == nullptr)
        return;
    auto* box = Gui::create<GuiWidgetCheckBox>("testCheckbox", page);
    box->setText("CheckBox");
    // The handler reads the state from the box it is passed and captures nothing, so it does not
    // depend on this function's locals.
    box->setOnCheckBoxChecked([](GuiWidgetCheckBox* checkBox, GuiEvent&) {
        GuiProfiler::log(std::string("testCheckBox got ") + (checkBox->isChecked() ? "checked" : "unchecked") + "!");
    });
    box->setPosition(guiTestMargin, guiTestMargin);
}

void guiTestWidgetDiagram()
{
    const PageFrame frame("guiTestWidgetDiagram");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabDiagram", "Diagram") : nullptr;
    if (page == nullptr)
        return;
    // A new diagram's clock starts with it.
    auto* diagram = Gui::create<GuiWidgetDiagram>("testDiagram", page);
    GuiFeatureColorizable* colours = diagram->getColorizable();
    colours->setEnabled(true);
    colours->setStateColours(false);
    diagram->setTooltipEnabled(true);
    diagram->setFillAlpha(91);
    diagram->setLines(true);
    diagram->setAutoRange(true);
    diagram->setTextEnabled(true);
    // The diagram gets the address of the global framesPerSecond and samples it from then on. The
    // format prints no decimals, so 59.7 appears as 60.
    diagram->watch<float>(0.0f, &framesPerSecond, 63.0f, "%1.0f");
    diagram->setPosition(guiTestMargin, guiTestMargin);
    diagram->setAutoUpdate(true);
    diagram->setSampleUnchanged(false);
    diagram->setSize(100, 100);
    diagram->setTitle("FPS");
}

void guiTestWidgetEditable()
{
    const PageFrame frame("guiTestWidgetEditable");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabEditable", "Editable") : nullptr;
    if (page == nullptr)
        return;
    auto* editable = Gui::create<GuiWidgetEditable>("testEditable", page);
    editable->setPosition(2, 2);
    editable->getLabel()->setText("Test editable:");
    editable->getLabel()->autoSize();
    // The returned parts are not used here. These calls stand before arrange(), so that whatever
    // they set up is in place when the editable is laid out; the label already has its text and
    // size by then.
    editable->getButtonMin();
    editable->getButtonDec();
    editable->getSlider();
    editable->getButtonInc();
    editable->getButtonMax();
    editable->getTextBox();
    editable->arrange();
}

void guiTestWidgetGroupBox()
{
    const PageFrame frame("guiTestWidgetGroupBox");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabGroupBox", "GroupBox") : nullptr;
    if (page == nullptr)
        return;
    auto* box = Gui::create<GuiWidgetGroupBox>("testGroupBox", page);
    box->setText("GroupBox");
    box->setSize(200, 200);
    box->setPosition(guiTestMargin, guiTestMargin);
}

// Shows five ways of texturing an image side by side. Each call passes the image before it, so the
// order of the calls is the order in the row; the last one starts at x 825.
void guiTestWidgetImage()
{
    const PageFrame frame("guiTestWidgetImage");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabImage", "Image") : nullptr;
    if (page == nullptr)
        return;
    GuiWidgetImage* image = guiTestAddImage(page, nullptr, "sliced9_single");
    image->getTexturable()->setSliced9Frames(AssetProvider::get<AssetImageSingle>("graphic_frame16x16"), 9,
                                             {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The strip version lists its nine frames in the opposite order to the single image version
    // beside it.
    image = guiTestAddImage(page, image, "sliced9_strip");
    image->getTexturable()->setSliced9(AssetProvider::get<AssetImageStrip>("graphic_frame16x16_strip"),
                                       {9, 8, 7, 6, 5, 4, 3, 2, 1});
    image = guiTestAddImage(page, image, "static_hulls");
    image->getTexturable()->setHulls(AssetProvider::get<AssetImageHulls>("graphic_hulls"), 41, true);
    image = guiTestAddImage(page, image, "static_single");
    image->getTexturable()->setImage(AssetProvider::get<AssetImageSingle>("graphic_icon"), true);
    image = guiTestAddImage(page, image, "static_strip");
    image->getTexturable()->setImageStrip(AssetProvider::get<AssetImageStrip>("graphic_pointer"), 16, true);
}

void guiTestWidgetLabel()
{
    const PageFrame frame("guiTestWidgetLabel");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabLabel", "Label") : nullptr;
    if (page == nullptr)
        return;
    auto* label = Gui::create<GuiWidgetLabel>("testLabel", page);
    setupWatchingLabel(label, "Label (watching mouse X)", &guiTestMouseX);
    label->setPosition(guiTestMargin, guiTestMargin);
    auto* label2 = Gui::create<GuiWidgetLabel>("testLabel2", page);
    setupWatchingLabel(label2, "Label (watching mouse Y)", &guiTestMouseY);
    // Uses the first label's height, so that label must have been through setupWatchingLabel,
    // which sizes it, before this line runs.
    label2->setPosition(guiTestMargin, label->getHeight() + 2 * guiTestMargin);
}

void guiTestWidgetListBox()
{
    const PageFrame frame("guiTestWidgetListBox");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabListBox", "ListBox") : nullptr;
    if (page == nullptr)
        return;
    auto* list = Gui::create<GuiWidgetListBox>("testListBox", page);
    list->setPosition(guiTestMargin, guiTestMargin);
    list->setSize(200, 200);
    for (int i = 0; i < 20; ++i)
        list->addItem("item" + std::to_string(i), "Item " + std::to_string(i + 1));
    Gui::create<GuiWidgetScrollBar>("testListBoxBar", page)->attach(list);
}

void guiTestWidgetMatrix()
{
    const PageFrame frame("guiTestWidgetMatrix");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabMatrix", "Matrix") : nullptr;
    if (page == nullptr)
        return;
    auto* matrix = Gui::create<GuiWidgetMatrix>("testMatrix", page);
    matrix->setPosition(guiTestMargin, guiTestMargin);
    matrix->setDimension(106, 36);
    // Cell size and spacing are left alone while the matrix is drawing.
    if (!matrix->isDrawing()) {
        matrix->setCellSize(5, 5);
        matrix->setSpacing(1);
    }
    matrix->setOnMatrixClick([](GuiWidgetMatrix* clicked, GuiEvent&) { clicked->toggleFrozen(); });
    // The matrix starts with a random picture and frozen; a click toggles that state through the
    // handler above.
    matrix->setOnMatrixStart([](GuiWidgetMatrix* started, float&) {
        started->randomize();
        started->setFrozen(true);
    });
    // Colour 0 has all four channels at zero, alpha included, so stopping leaves the cells fully
    // transparent.
    matrix->setOnMatrixStop([](GuiWidgetMatrix* stopped, float&) { stopped->fill(sf::Color(0u)); });
    // The random fill covers the whole picture and so has to come first, or it would wipe out the
    // shapes. The line is drawn last and runs over both rectangles from 5,5 to 15,15.
    matrix->setOnMatrixUpdate([](GuiWidgetMatrix* running, float&) {
        running->randomize();
        running->drawRectangle(sf::Color::Green, 5, 5, 5, 5, true);
        running->drawRectangle(sf::Color::Red, 10, 10, 5, 5, false);
        running->drawLine(sf::Color::Blue, 5, 5, 15, 15);
    });
    // Comes after the handlers are set, so that the start handler is there when the matrix starts.
    // A matrix already drawing or ready is not started again.
    if (!matrix->isDrawing() && !matrix->isReady())
        matrix->start();
}

void guiTestWidgetMenuControl()
{
    const PageFrame frame("guiTestWidgetMenuControl");
}

void guiTestWidgetMenuItem()
{
    const PageFrame frame("guiTestWidgetMenuItem");
}

void guiTestWidgetPanel()
{
    const PageFrame frame("guiTestWidgetPanel");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabPanel", "Panel") : nullptr;
    if (page == nullptr)
        return;
    auto* panel = Gui::create<GuiWidgetPanel>("testPanel", page);
    GuiFeatureColorizable* colours = panel->getColorizable();
    colours->setEnabled(true);
    colours->setBackground(sf::Color(16, 16, 16, 255));
    colours->setBackgroundUseTheme(false);
    panel->setPosition(guiTestMargin, guiTestMargin);
    panel->setSize(100, 100);

    // A child of the first panel, not of the page, and the one that can be dragged. Both panels
    // switch the theme background off, so their two greys, 16 and 32, stay distinguishable.
    auto* inner = Gui::create<GuiWidgetPanel>("testPanel1", panel);
    GuiFeatureColorizable* innerColours = inner->getColorizable();
    innerColours->setEnabled(true);
    innerColours->setBackground(sf::Color(32, 32, 32, 255));
    innerColours->setBackgroundUseTheme(false);
    inner->getDraggable()->setEnabled(true);
    GuiFeatureTooltip* tooltip = inner->getTooltip();
    tooltip->setText(panelSampleText);
    tooltip->setEnabled(true);
    inner->setPosition(guiTestMargin, guiTestMargin);
    inner->setSize(45, 45);
}

void guiTestWidgetPanelItemInfo()
{
    const PageFrame frame("guiTestWidgetPanelItemInfo");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabPanelItemInfo", "PanelItemInfo") : nullptr;
    if (page == nullptr)
        return;
    auto* panel = Gui::create<GuiWidgetPanelItemInfo>("testPanelItemInfo", page);
    panel->getColorizable()->setEnabled(true);
    panel->setPosition(guiTestMargin, guiTestMargin);
}

// Builds a picker from two parts, a button inside it and a popup panel, then a colour picker and a
// plain button below. Each part is handed over with its set call before the matching init call,
// which takes no argument and relies on it.
void guiTestWidgetPicker()
{
    const PageFrame frame("guiTestWidgetPicker");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabPicker", "Picker") : nullptr;
    if (page == nullptr)
        return;
    auto* picker = Gui::create<GuiWidgetPicker>("testPicker", page);
    picker->setPosition(guiTestMargin, guiTestMargin);

    auto* trigger = Gui::create<GuiWidgetButton>("testPickerActor", picker);
    picker->setButton(trigger);
    picker->initButton();
    trigger->setText("Picker");
    trigger->setSize(100, 16);
    // The picker takes its size from the button, so the button must be sized first. The colour
    // picker below is placed from the picker's bottom edge and depends on this too.
    picker->setSize(trigger->getWidth(), trigger->getHeight());

    // The popup is created on GUI layer 2 and not under the page, so it is not part of the tab's
    // widget tree.
    auto* popup = Gui::create<GuiWidgetPanel>("testPickerReactor", Gui::layer(2));
    picker->setPopup(popup);
    picker->initPopup();
    popup->getColorizable()->setEnabled(true);
    popup->setSize(100, 100);

    // Makes a click handler that shows the given text. The handler keeps the pointer and not a
    // copy of the characters, so pass string literals; a temporary string's buffer would be gone
    // by the time of the click.
    auto showDebug = [](const char* text) {
        return [text](GuiWidgetButton*, GuiEvent&) {
            Gui::showDialog(text, "Debug", DialogType::Default, DialogButtons::Default, nullptr, 0.0f, true);
        };
    };
    makeButton("testPickerButton", popup, "Button", guiTestMargin, guiTestMargin, 50, 50,
               showDebug("Button got clicked."));

    auto* colour = Gui::create<GuiWidgetPickerColor>("testPickerColor", page);
    colour->setColor(sf::Color::Green);
    colour->setPosition(guiTestMargin, picker->getBottom() + guiTestMargin);

    // Stands on the page itself, not on the popup. Its message differs from the popup button's,
    // which shows which of the two received a click.
    makeButton("testPickerTrap", page, "Trap", guiTestMargin, colour->getBottom() + guiTestMargin, 50, 50,
               showDebug("Trap got clicked."));
}

// The first bar lies flat and follows the mouse's x; the second stands upright, reversed, and
// follows its y. The second is placed from the first one's right edge, at 5 + 200 + 5 = 210, so
// the first must be set up before it.
void guiTestWidgetProgressBar()
{
    const PageFrame frame("guiTestWidgetProgressBar");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabProgressBar", "ProgressBar") : nullptr;
    if (page == nullptr)
        return;
    auto* bar = Gui::create<GuiWidgetProgressBar>("testProgressBar", page);
    setupProgressBar(bar, "X$", guiTestMargin, guiTestMargin, 200, 50, Orientation::Horizontal, false,
                     &guiTestMouseX);
    auto* bar2 = Gui::create<GuiWidgetProgressBar>("testProgressBar2", page);
    setupProgressBar(bar2, "Y$", bar->getRight() + guiTestMargin, bar->getY(), 50, 200, Orientation::Vertical, true,
                     &guiTestMouseY);
}

void guiTestWidgetSlider()
{
    const PageFrame frame("guiTestWidgetSlider");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabSlider", "Slider") : nullptr;
    if (page == nullptr)
        return;
    auto* slider = Gui::create<GuiWidgetSlider>("testSlider", page);
    slider->setSize(200, 11);
    slider->setPosition(guiTestMargin, guiTestMargin);
    slider->setOrientation(Orientation::Horizontal);
    slider->setInverted(false);
    slider->getRanging()->set<int>(0, 50, 100, true);

    auto* label = Gui::create<GuiWidgetLabel>("testSliderLabel", page);
    label->setText("?");
    label->autoSize();
    label->setPosition(slider->getRight() + guiTestMargin, slider->getY());
    GuiFeatureWatchable* watch = label->getWatchable();
    watch->reset();
    watch->setEnabled(true);
    // The label watches the slider's ranging object and not a plain number, so no slider handler
    // is needed to update the text. The object belongs to the slider, which must therefore exist
    // as long as the label watches it.
    watch->watch(slider->getRanging());
}

void guiTestWidgetTabControl()
{
    const PageFrame frame("guiTestWidgetTabControl");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabTabControl", "TabControl") : nullptr;
    if (page == nullptr)
        return;
    auto* tabs = Gui::create<GuiWidgetTabControl>("testTabControl", page);
    tabs->setSize(200, 200);
    tabs->layoutTabs();
    tabs->setPosition(guiTestMargin, guiTestMargin);
    tabs->createTab("testTabItemFoo", "Foo");
    tabs->createTab("testTabItemBar", "Bar");
    tabs->createTab("testTabItemBaz", "Baz");

    using Alignment = GuiWidgetTabControl::Alignment;
    struct Placement {
        const char* name;
        const char* caption;
        int x;
        int y;
        Alignment alignment;
    };
    // Two columns of buttons, 100 wide and 16 high with gaps of 3: rows are 19 apart, and the
    // second column starts at 300 + 100 + 3 = 403.
    static const Placement placements[] = {
        {"testTabTabControlBtnLocalBottom", "Local: Bottom", 300, 2, Alignment::Bottom},
        {"testTabTabControlBtnLocalLeft", "Local: Left", 300, 21, Alignment::Left},
        {"testTabTabControlBtnLocalRight", "Local: Right", 300, 40, Alignment::Right},
        {"testTabTabControlBtnLocalTop", "Local: Top", 300, 59, Alignment::Top},
        {"testTabTabControlBtnGlobalBottom", "Global: Bottom", 403, 2, Alignment::Bottom},
        {"testTabTabControlBtnGlobalLeft", "Global: Left", 403, 21, Alignment::Left},
        {"testTabTabControlBtnGlobalRight", "Global: Right", 403, 40, Alignment::Right},
        {"testTabTabControlBtnGlobalTop", "Global: Top", 403, 59, Alignment::Top},
    };
    for (const Placement& placement : placements) {
        // The x position also decides what a button acts on: column 300 means the control on this
        // page, the other column the test tab control. Moving the first column in the table means
        // changing this number as well.
        const bool local = placement.x == 300;
        const Alignment alignment = placement.alignment;
        makeButton(placement.name, page, placement.caption, placement.x, placement.y, 100, 16,
                   [local, alignment, tabs](GuiWidgetButton*, GuiEvent&) {
                       // The local control is captured when the page is built, while the global
                       // one is read at each click. It is null outside a run, hence the check. The
                       // tabs are laid out again after the alignment changes.
                       GuiWidgetTabControl* target = local ? tabs : guiTestTabControl;
                       if (target == nullptr)
                           return;
                       target->setAlignment(alignment);
                       target->layoutTabs();
                   });
    }
}

void guiTestWidgetTextBlock()
{
    const PageFrame frame("guiTestWidgetTextBlock");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabTextBlock", "TextBlock") : nullptr;
    if (page == nullptr)
        return;
    auto* block = Gui::create<GuiWidgetTextBlock>("testTextBlock", page);
    block->setPosition(guiTestMargin, guiTestMargin);
    block->getReadable()->setLinksEnabled(true);
    block->setSize(400, 200);
    block->scrollTo(0);
    block->setText(textBlockSample());
    Gui::create<GuiWidgetScrollBar>("testTextBlockBar", page)->attach(block);
}

void guiTestWidgetTextBox()
{
    const PageFrame frame("guiTestWidgetTextBox");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabTextBox", "TextBox") : nullptr;
    if (page == nullptr)
        return;
    auto* box = Gui::create<GuiWidgetTextBox>("testTextBox", page);
    box->getReadable()->setObfuscated(false);
    // The pattern for signed decimals is set before the text; the sample has both a sign and a
    // fraction.
    box->setRegexPrecompiled(GuiState::patternSignedDecimal(), 0);
    box->setText("-2.11");
    box->setPosition(guiTestMargin, guiTestMargin);
    // Only the width is fixed here. The height is passed as 0, and fitText() follows once the text
    // is in place.
    box->setSize(200, 0);
    box->fitText();
}

void guiTestWidgetTreeBox()
{
    const PageFrame frame("guiTestWidgetTreeBox");
    GuiWidgetTabItem* page = frame.open ? guiTestWidgetPage("testTabTreeBox", "TreeBox") : nullptr;
    if (page == nullptr)
        return;
    auto* tree = Gui::create<GuiWidgetTreeBox>("testTreeBox", page);
    tree->setDefaultExpanded(true);
    tree->setPosition(guiTestMargin, guiTestMargin);
    tree->setSize(200, 200);
    tree->setNeedsRebuild(true);
    tree->setOnTreeBoxSelect([](GuiWidgetTreeBox* box, GuiEvent&) {
        // Looks the node up from the selected id and prints nothing when there is no such node.
        if (const GuiWidgetTreeBox::Node* node = box->findNodeById(box->getSelectedId(), true))
            printTreeLine("testTreeBox selected", node);
    });
    Gui::create<GuiWidgetScrollBar>("testTreeBoxBar", page)->attach(tree);

    auto onSelect = [](GuiWidgetTreeBox::Node* node, GuiEvent&) { printTreeLine("testTreeBox::Node selected", node); };
    GuiWidgetTreeBox::Node* lastLeaf = nullptr;
    // Builds three levels: 3 top nodes, 9 children and 9 leaves, 21 nodes in all. lastLeaf is
    // overwritten on each pass and ends as Item 3 C 1, which is selected after the loop.
    for (const char* root : {"Item 1", "Item 2", "Item 3"}) {
        GuiWidgetTreeBox::Node* top = tree->addNode(root, "", treeNodeTooltip);
        top->setOnNodeSelect(onSelect);
        for (const char* suffix : {" A", " B", " C"}) {
            const std::string childText = std::string(root) + suffix;
            GuiWidgetTreeBox::Node* child = top->addNode(childText, "", treeNodeTooltip);
            child->setOnNodeSelect(onSelect);
            lastLeaf = child->addNode(childText + " 1", "", treeNodeTooltip);
            lastLeaf->setOnNodeSelect(onSelect);
        }
        // Compares the text and not the pointers, hence the std::string. Item 2 is the one top
        // node that is collapsed, against the tree's expanded default.
        if (std::string(root) == "Item 2") {
            top->setExpanded(false);
            tree->setNeedsRebuild(true);
        }
    }
    if (lastLeaf != nullptr)
        lastLeaf->select();
    // Puts the id in front of each visited node's text, so id 7 with the text Item 1 A becomes #7
    // Item 1 A. It extends the current text, so a second pass would add the prefix again, and it
    // must come after the nodes are added.
    tree->forEachNode(true, [tree](GuiWidgetTreeBox::Node* node) {
        node->setText("#" + std::to_string(node->getId()) + " " + node->getText());
        tree->setNeedsRebuild(true);
        return true;
    });
    tree->setNeedsRebuild(true);
}

} // namespace CVAClient
