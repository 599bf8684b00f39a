// The interface test environment's widget pages on a real 1024 x 768 window:
// every page in the test tab control in its order (one picture of each
// written for review, not compared), the switches that leave pages out, and
// what the pages do when clicked, typed into and watched, driven through the
// root's event path with the pointer where the test puts it.

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/feature/gui_feature_ranging.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_test_config.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/widget/gui_widget_tree_box.h"
#include "client/gui/window/gui_test_state.h"
#include "client/gui/window/gui_test_widgets.h"
#include "client/gui/window/gui_test_windows.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/gui/window/gui_window.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"
#include "support/gui_events.h"
#include "support/gui_test_pages.h"
#include "support/temp_folder.h"
#include "trellum/ini.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// The test window as the interface sees it, with the pointer and the left
// button where the test puts them.
class GuiTestPagesHost final : public GuiHost {
public:
    // Must stay equal to the size of the window made in SetUp, because the tests take positions
    // from the interface as window pixels.
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return mouse; }
    bool isLeftButtonDown() const override { return leftDown; }
    sf::RenderWindow* getRenderWindow() const override { return window; }

    // Borrowed from the fixture, which owns the window and fills this in before it hands the host
    // to Gui::initialize.
    sf::RenderWindow* window = nullptr;
    sf::Vector2i mouse;
    bool leftDown = false;
};

// The names are joined by single spaces and compared as one string, so both a missing page and a
// changed order fail. There are 20 names for the 22 widget tests, because the two menu tests add
// no page.
const char* const allPageNames =
    "testTabButton testTabCheckBox testTabDiagram testTabEditable testTabGroupBox testTabImage testTabItemSlot "
    "testTabLabel testTabListBox testTabMatrix testTabPanel testTabPanelItemInfo testTabPanelItemSlot testTabPicker "
    "testTabProgressBar testTabSlider testTabTabControl testTabTextBlock testTabTextBox testTabTreeBox";

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each test gets a new window, a temporary folder with its own pictures and configuration, and an
// empty test tab control. The test calls buildPages itself, so it can first place the pointer or
// change the configuration. After that it acts through frame and click, which send events along
// the same path as the running interface.
class GuiTestPages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without a display no font is built. SetUp then skips each test, so the empty font_ is
        // not drawn with.
        if (!testsupport::holdDisplay())
            return;
        // Has to run before glyphWidths is read below, or the sheet would be built from widths
        // that are not filled in yet.
        init_game_variables(); // the glyph widths
        font_ = std::make_unique<SpriteSheet>();
        font_->buildPages(
            testsupport::makeGlyphSheet(std::vector<int>(glyphWidths, glyphWidths + glyphWidthCount), 8), 8);
    }

    static void TearDownTestSuite()
    {
        // bitmapFontSheet still points at the sheet that font_ owns, so it is cleared before the
        // sheet is freed.
        bitmapFontSheet = nullptr;
        font_.reset();
    }

    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        // Both working directories point into the temporary folder, so that the assets defined
        // below are looked up there.
        setWorkingDirectories(folder_.path(), folder_.path());
        Settings::client::assetLazyLoad.set(false);
        writePictures();
        window_ = std::make_unique<sf::RenderWindow>(sf::VideoMode(1024, 768, 32),
                                                     "CVAClientcustom branch: guiTestRunner()");
        window_->setMouseCursorVisible(false);
        // Stands between writePictures and Gui::initialize: loading the queue needs the files on
        // disk, and widgets made during initialize may already look for their assets.
        defineAssets();
        setBitmapFontSheet(font_.get());
        // The lambda reads keys_ at each call, so a test can change the modifiers between frames.
        // It holds this fixture's address, which is why TearDown replaces it.
        GuiKeyboard::setSourceForTesting([this] { return keys_; });
        host_.window = window_.get();
        // Made before any page is built, because the widget tests read their switches from it.
        config_ = std::make_unique<testsupport::GuiTestPagesConfig>(configText_);
        Gui::initialize(host_);
        Gui::trueTypeFont = false;
        guiTestMouseX = 0;
        guiTestMouseY = 0;
        // As the runner does: the shared message dialog is built.
        Gui::Dialog->build();
        testsupport::makeGuiTestTabControl();
    }

    void TearDown() override
    {
        // Takes things down in the reverse of SetUp: tab control, interface, configuration,
        // assets. This also runs after a skipped SetUp, when window_ and config_ are still empty.
        testsupport::endGuiTestTabControl();
        Gui::shutdown();
        config_.reset();
        AssetProvider::destroy();
        GuiProfiler::setEnabled(false);
        GuiKeyboard::setSourceForTesting({});
        bitmapFontSheet = nullptr;
        if (window_)
            window_->close();
    }

    // The two pictures only this environment loads: five bands of 50 x 25
    // and nine squares of 16 x 16, each in the colour of its number.
    void writePictures()
    {
        const std::string folder = folder_ / "Graphics/Test";
        std::filesystem::create_directories(folder);
        sf::Image button;
        // Integer division picks the band: rows 0 to 24 give 0 + 1, colour 1, and rows 100 to 124
        // give 4 + 1, colour 5.
        button.create(50, 125);
        for (unsigned y = 0; y < 125; ++y)
            for (unsigned x = 0; x < 50; ++x)
                button.setPixel(x, y, testsupport::frameColour(static_cast<int>(y / 25) + 1));
        ASSERT_TRUE(button.saveToFile(folder + "/button_50x25.png"));
        ASSERT_TRUE(testsupport::makeNumberedStrip(16, 9).saveToFile(folder + "/frame_16x16_strip.png"));
    }

    static void defineAssets()
    {
        AssetProvider::create();
        auto* button = AssetFactory::create<AssetImageSingle>("graphic_button50x25");
        button->setFileName("button_50x25");
        button->setFilePath("Test");
        button->setModdable(false);
        button->setColorMask(false);
        button->setWidth(50);
        button->setHeight(125);
        AssetProvider::queue(button);
        auto* frame = AssetFactory::create<AssetImageSingle>("graphic_frame16x16");
        frame->setFileName("frame_16x16_strip");
        frame->setFilePath("Test");
        frame->setModdable(false);
        frame->setWidth(16);
        // The whole sheet taken as one picture: nine squares of 16 pixels make 144.
        frame->setHeight(144);
        AssetProvider::queue(frame);
        auto* strip = AssetFactory::create<AssetImageStrip>("graphic_frame16x16_strip");
        // Given without the _strip ending, unlike the single image above. The file that
        // writePictures makes for both is frame_16x16_strip.png.
        strip->setFileName("frame_16x16");
        strip->setFilePath("Test");
        strip->setModdable(false);
        strip->setWidth(16);
        AssetProvider::queue(strip);
        // Comes after the last queue call, so one pass loads all three assets.
        AssetProvider::loadQueued();
    }

    // The 22 widget tests in the runner's order, then as the runner ends its
    // set-up.
    static void buildPages()
    {
        // The order of this list decides the order of the tabs, which allPageNames repeats. A new
        // page has to be entered at the same place in both.
        for (void (*test)() :
             {guiTestWidgetButton, guiTestWidgetCheckBox, guiTestWidgetDiagram, guiTestWidgetEditable,
              guiTestWidgetGroupBox, guiTestWidgetImage, guiTestWidgetItemSlot, guiTestWidgetLabel,
              guiTestWidgetListBox, guiTestWidgetMatrix, guiTestWidgetMenuControl, guiTestWidgetMenuItem,
              guiTestWidgetPanel, guiTestWidgetPanelItemInfo, guiTestWidgetPanelItemSlot, guiTestWidgetPicker,
              guiTestWidgetProgressBar, guiTestWidgetSlider, guiTestWidgetTabControl, guiTestWidgetTextBlock,
              guiTestWidgetTextBox, guiTestWidgetTreeBox})
            test();
        Gui::reshadeAll();
        // Ends on the first page whatever the widget tests selected. The tests that need another
        // page call showPage.
        guiTestTabControl->selectByIndex(0);
    }

    // One frame of the runner's loop with these events; the pointer follows
    // the mouse events.
    void frame(std::initializer_list<sf::Event> list = {})
    {
        // A fixed step of about a sixtieth of a second keeps the tests independent of how fast the
        // machine draws.
        const float seconds = 0.016f;
        Gui::beginFrame();
        // The watched coordinates are copied before this frame's events move the pointer. A move
        // to (700, 300) therefore reaches guiTestMouseX and guiTestMouseY only in the following
        // frame, and tests of watching widgets need a second frame() after the move.
        guiTestMouseX = host_.mouse.x;
        guiTestMouseY = host_.mouse.y;
        Gui::prepare(seconds);
        for (const sf::Event& event : list) {
            // The pointer and the button state are set before the events are processed, so code
            // that asks the host finds them where the event happened. With several mouse events in
            // one call only the last position would be seen, so click sends one event per frame.
            if (event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased) {
                host_.mouse = {event.mouseButton.x, event.mouseButton.y};
                host_.leftDown = event.type == sf::Event::MouseButtonPressed;
            } else if (event.type == sf::Event::MouseMoved) {
                host_.mouse = {event.mouseMove.x, event.mouseMove.y};
            }
            Gui::events().emplace_back(event);
        }
        Gui::processEvents(seconds);
        Gui::execute(seconds);
        window_->clear(sf::Color(32, 32, 32, 255));
        // The renderer draws on whatever windowTarget names. It is set for the drawing only and
        // cleared again, so no pointer to the window stays behind when the fixture closes it.
        windowTarget = window_.get();
        Gui::draw(seconds);
        windowTarget = nullptr;
        window_->display();
        Gui::tick(seconds);
    }

    void click(const GuiWidget* widget)
    {
        // Aims at the middle of the widget in window coordinates: a 50 x 25 widget is hit 25
        // pixels right and 12 down from its corner. The widget must not be null, must be on the
        // page that is shown and must not be covered by a window. The point is worked out once,
        // before the first event.
        const int x = widget->getX(true) + widget->getWidth() / 2;
        const int y = widget->getY(true) + widget->getHeight() / 2;
        // Moving, pressing and releasing each get a frame of their own, so the widget is processed
        // under the pointer before the button goes down. The last, empty frame lets the effects of
        // the click settle before the test looks.
        frame({events::move(x, y)});
        frame({events::press(x, y)});
        frame({events::release(x, y)});
        frame();
    }

    void showPage(const std::string& page)
    {
        guiTestTabControl->selectByName(page);
        // One frame runs and draws the page, so its widgets are up to date before a test clicks or
        // reads them.
        frame();
    }

    // The windows whose names start so, in layer order.
    static std::vector<GuiWindow*> windowsNamed(const std::string& start)
    {
        // rfind with position 0 matches only at the start of the name. A matching child that is
        // not a GuiWindow goes in as null, so callers check the entry before they use it.
        std::vector<GuiWindow*> found;
        for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
            if (child->getName().rfind(start, 0) == 0)
                found.push_back(dynamic_cast<GuiWindow*>(child));
        return found;
    }

    template <typename T>
    static T* find(const std::string& name)
    {
        // Gives null both when no widget has the name and when it has another type than T. The
        // search starts at layer 0, where the pages are; windows are looked up from layer 1
        // instead.
        return dynamic_cast<T*>(Gui::findWidget(Gui::layer(0), name));
    }

    sf::Image picture()
    {
        // The texture has to be at least as large as the window, because update copies the whole
        // window into it.
        sf::Texture texture;
        EXPECT_TRUE(texture.create(1024, 768));
        texture.update(*window_);
        return texture.copyToImage();
    }

    // Declared first and so destroyed last, after the configuration and the window.
    testsupport::TempFolder folder_{"corvessa_guipages"};
    std::string configText_;
    GuiTestPagesHost host_;
    KeyboardModifiers keys_;
    std::unique_ptr<sf::RenderWindow> window_;
    std::unique_ptr<testsupport::GuiTestPagesConfig> config_;
    // Shared by all tests of the suite, because the glyph sheet is the same for each. SetUp only
    // points the renderer at it.
    static inline std::unique_ptr<SpriteSheet> font_;
};

TEST_F(GuiTestPages, EveryPageStandsInTheLeftHandTabControlInItsOrderWithTheFirstSelected)
{
    buildPages();
    EXPECT_EQ(testsupport::guiTestPageNames(), allPageNames);
    EXPECT_EQ(guiTestTabControl->getSelectedIndex(), 0);
    EXPECT_EQ(guiTestTabControl->getAlignment(), GuiWidgetTabControl::Alignment::Left);
    EXPECT_EQ(guiTestTabControl->getPosition(), std::make_pair(5, 5));
    // The window less a margin of 5 pixels on each side: 1024 - 10 = 1014 and 768 - 10 = 758.
    EXPECT_EQ(guiTestTabControl->getSize(), std::make_pair(1014, 758));
    EXPECT_EQ(guiTestTabControl->getTabByName("testTabPanelItemSlot")->getTitleButton()->getText(), "PanelItemSlot");

    // One picture per page, for a developer to look at.
    const std::string folder = CORVESSA_GUI_TEST_PAGES;
    std::filesystem::create_directories(folder);
    // The loop ends when getTabByIndex returns null for the index after the last tab, so a new
    // page gets its picture without a change here.
    for (int index = 0; GuiWidgetTabItem* tab = guiTestTabControl->getTabByIndex(static_cast<unsigned>(index));
         ++index) {
        guiTestTabControl->selectByIndex(index);
        frame();
        frame();
        // Numbers below 10 get a leading zero so that the files sort in tab order:
        // 01_testTabButton.png comes first and 10_testTabMatrix.png is the tenth.
        const std::string number = std::to_string(index + 1);
        const std::string path =
            folder + "/" + (number.size() < 2 ? "0" : "") + number + "_" + tab->getName() + ".png";
        EXPECT_TRUE(picture().saveToFile(path)) << path;
    }
}

TEST_F(GuiTestPages, APageWhoseSwitchIsOffIsLeftOutAndTheOthersKeepTheirOrder)
{
    struct Case {
        const char* file;
        std::string pages;
    };
    std::string withoutMatrix = allPageNames;
    // The space before the name goes with it, so the remaining names are still parted by single
    // spaces.
    withoutMatrix.erase(withoutMatrix.find(" testTabMatrix"), std::string(" testTabMatrix").size());
    // The first case drops one page. The second turns off the two menu tests and still expects the
    // full list, because they have no page. The third, a key outside any section, turns all pages
    // off at once. The files use both kinds of line ending.
    const Case cases[] = {
        {"[testWidgets]\r\nguiTestWidgetMatrix=0\r\n", withoutMatrix},
        {"[testWidgets]\nguiTestWidgetMenuControl=0\nguiTestWidgetMenuItem=0\n", allPageNames},
        {"widgets=0\r\n", ""},
    };
    for (const Case& c : cases) {
        // The same order as in TearDown, then a fresh start as in SetUp. The new configuration has
        // to stand before buildPages, which reads the switches.
        testsupport::endGuiTestTabControl();
        Gui::shutdown();
        config_.reset();
        config_ = std::make_unique<testsupport::GuiTestPagesConfig>(c.file);
        Gui::initialize(host_);
        testsupport::makeGuiTestTabControl();
        buildPages();
        EXPECT_EQ(testsupport::guiTestPageNames(), c.pages) << c.file;
    }
    // Every switch read is stored with its default for the file the run
    // writes; one never read is not.
    EXPECT_FALSE(guiTestConfig()->hasKey("testWidgets", "guiTestWidgetTreeBox"));
    // The last case stopped at widgets=0 and so never reached the single switches, which is why
    // the key above is absent. The old configuration is reset first because a plain assignment
    // would build the new object while the old one still lived.
    config_.reset();
    config_ = std::make_unique<testsupport::GuiTestPagesConfig>();
    buildPages();
    for (const char* key : {"guiTestWidgetButton", "guiTestWidgetMenuItem", "guiTestWidgetTreeBox"})
        EXPECT_EQ(guiTestConfig()->getInt(0, "testWidgets", key), 1) << key;
    // The main switch is stored under the empty section name, matching the third case, where it
    // stands before any section.
    EXPECT_EQ(guiTestConfig()->getInt(0, "", "widgets"), 1);
}

TEST_F(GuiTestPages, TheButtonPageSizesItsPictureButtonAndMakesARandomItemWindowPerClick)
{
    buildPages();
    showPage("testTabButton");
    auto* button2 = find<GuiWidgetButton>("testButton2");
    ASSERT_NE(button2, nullptr);
    // The picture is 50 x 125 with five bands, and the button takes the size of one band, 125 / 5
    // = 25 high.
    EXPECT_EQ(button2->getSize(), std::make_pair(50, 25));
    EXPECT_EQ(button2->getText(), "Dialog");
    auto* button3 = find<GuiWidgetButton>("testButton3");
    auto* button4 = find<GuiWidgetButton>("testButton4");
    ASSERT_TRUE(button3 && button4);
    EXPECT_EQ(button3->getText(), "Create random item info");
    // A column at x 5 with 5 pixels between the buttons.
    EXPECT_EQ(button2->getY(), 5 + 50 + 5);
    EXPECT_EQ(button3->getY(), button2->getBottom() + 5);
    EXPECT_EQ(button4->getY(), button3->getBottom() + 5);

    // Only the two clicks run while the output is captured, so the count below is exactly one
    // printed hierarchy per click.
    testing::internal::CaptureStdout();
    click(button3);
    click(button3);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countOf(printed, "=== Hierarchy randomItem_"), 2) << printed;
    // A result of 0 means the output begins with this heading and nothing was printed before it.
    EXPECT_EQ(printed.rfind("=== Hierarchy randomItem_", 0), 0u);
    std::vector<std::string> names;
    for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
        if (child->getName().rfind("randomItem_", 0) == 0)
            names.push_back(child->getName());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    for (const std::string& name : names) {
        // The prefix is 11 characters long, so a full name has 19. The next check starts at index
        // 11 and looks at the random part only, where small letters and digits are allowed.
        EXPECT_EQ(name.size(), std::string("randomItem_").size() + 8) << name;
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", 11), std::string::npos) << name;
        EXPECT_TRUE(Gui::findWidget(Gui::layer(1), name)->isVisible()) << name;
    }
}

TEST_F(GuiTestPages, TheCheckBoxLogsEachToggleWhileProfilingIsOn)
{
    buildPages();
    // Switched on before the clicks, because the toggles are expected in the log only while
    // profiling is on.
    GuiProfiler::setEnabled(true);
    showPage("testTabCheckBox");
    // The widget's name has a small b, while the logged text says testCheckBox. Both are matched
    // exactly.
    auto* box = find<GuiWidgetCheckBox>("testCheckbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "CheckBox");
    click(box);
    EXPECT_TRUE(box->isChecked());
    click(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(GuiProfiler::getLog(2),
              (std::vector<std::string>{"testCheckBox got checked!", "testCheckBox got unchecked!"}));
}

TEST_F(GuiTestPages, TheMatrixShowsStillNoiseThatAClickSetsMovingAndTheNextFreezes)
{
    buildPages();
    auto* matrix = find<GuiWidgetMatrix>("testMatrix");
    ASSERT_NE(matrix, nullptr);
    // The size fits 106 x 36 cells at 6 pixels each plus one more pixel: 106 x 6 + 1 = 637 and 36
    // x 6 + 1 = 217.
    EXPECT_EQ(matrix->getWidth(), 637);
    EXPECT_EQ(matrix->getHeight(), 217);
    const std::vector<std::uint32_t> black(106 * 36, sf::Color::Black.toInteger());
    // Building the page leaves the cells black. The noise appears only once the page has been
    // shown.
    EXPECT_EQ(matrix->getCellsCopy(), black);

    showPage("testTabMatrix");
    const std::vector<std::uint32_t> first = matrix->getCellsCopy();
    EXPECT_NE(first, black);
    EXPECT_TRUE(matrix->isFrozen());
    // A frozen matrix has to keep the same cells over a further frame.
    frame();
    EXPECT_EQ(matrix->getCellsCopy(), first);

    click(matrix);
    EXPECT_FALSE(matrix->isFrozen());
    // A copy, so the cells can be compared with those of a later frame after the matrix has moved
    // on.
    const std::vector<std::uint32_t> moving = matrix->getCellsCopy();
    EXPECT_NE(moving, first);
    // The shapes on top of the noise: the green square, the red outline and
    // the blue diagonal.
    const auto cell = [&moving](int column, int row) { return moving[static_cast<std::size_t>(row * 106 + column)]; };
    // Cells lie row by row, so column 6 of row 8 is at 8 x 106 + 6 = 854. It is off the diagonal
    // and shows the green square; (7, 7) and (15, 15) are on the diagonal and show blue.
    EXPECT_EQ(cell(6, 8), sf::Color::Green.toInteger());
    EXPECT_EQ(cell(7, 7), sf::Color::Blue.toInteger());
    EXPECT_EQ(cell(10, 12), sf::Color::Red.toInteger());
    EXPECT_EQ(cell(15, 15), sf::Color::Blue.toInteger());
    frame();
    EXPECT_NE(matrix->getCellsCopy(), moving);

    click(matrix);
    EXPECT_TRUE(matrix->isFrozen());
    const std::vector<std::uint32_t> frozen = matrix->getCellsCopy();
    frame();
    frame();
    EXPECT_EQ(matrix->getCellsCopy(), frozen);
}

TEST_F(GuiTestPages, TheTreeBoxNumbersItsNodesAndPrintsBothSelectionLinesOnAClick)
{
    buildPages();
    showPage("testTabTreeBox");
    auto* tree = find<GuiWidgetTreeBox>("testTreeBox");
    ASSERT_NE(tree, nullptr);
    // Passing true collects the nodes under collapsed parents as well, hence 21 here but only 15
    // rows below. Node numbers start at 1 and indexes at 0, so nodes[7] is #8, Item 2, and
    // nodes[14] is #15.
    const std::vector<GuiWidgetTreeBox::Node*> nodes = tree->collectNodes(true);
    ASSERT_EQ(nodes.size(), 21u);
    EXPECT_EQ(nodes.front()->getText(), "#1 Item 1");
    EXPECT_EQ(nodes[4]->getText(), "#5 Item 1 B 1");
    EXPECT_EQ(nodes[7]->getText(), "#8 Item 2");
    EXPECT_EQ(nodes.back()->getText(), "#21 Item 3 C 1");
    EXPECT_EQ(nodes.back()->getName(), "testTreeBox_node21");
    EXPECT_EQ(nodes.back()->getTooltip(), "Click to select node in tree.");
    EXPECT_FALSE(nodes[7]->isExpanded());
    EXPECT_TRUE(nodes[0]->isExpanded());
    EXPECT_TRUE(nodes[14]->isExpanded());
    // Before any click the last node is the selected one, so the later change to 5 must come from
    // the click.
    EXPECT_EQ(tree->getSelectedId(), 21);
    // Item 2's children are not shown: 7 + 1 + 7 rows.
    EXPECT_EQ(tree->getItemCount(), 15u);

    // Item 1 is expanded, so up to Item 2 the rows and the nodes run in step, and row 4 is node
    // #5.
    GuiWidgetLabel* row = tree->getItemByIndex(4);
    ASSERT_NE(row, nullptr);
    testing::internal::CaptureStdout();
    click(row);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "testTreeBox selected: #5 'testTreeBox_node5' \"#5 Item 1 B 1\"\n"
              "testTreeBox::Node selected: #5 'testTreeBox_node5' \"#5 Item 1 B 1\"\n");
    EXPECT_EQ(tree->getSelectedId(), 5);
}

TEST_F(GuiTestPages, TheTextBoxHoldsADecimalNumberAndRefusesLetters)
{
    buildPages();
    showPage("testTabTextBox");
    auto* box = find<GuiWidgetTextBox>("testTextBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "-2.11");
    EXPECT_EQ(box->getWidth(), 200);
    EXPECT_GE(box->getHeight(), 14);
    // The click gives the box the focus, without which the typed characters would not reach it.
    click(box);
    frame({events::text('x')});
    EXPECT_EQ(box->getText(), "-2.11");
    // The digit is expected at the end of the text, although the click landed in the middle of the
    // box.
    frame({events::text('5')});
    EXPECT_EQ(box->getText(), "-2.115");
}

TEST_F(GuiTestPages, TheProgressBarsShowTheirStartValueUntilThePointerMovesThenFollowIt)
{
    // The pointer gets its start position before the pages are built, because the bars keep their
    // start value for as long as it does not move.
    host_.mouse = {0, 0};
    buildPages();
    showPage("testTabProgressBar");
    auto* bar = find<GuiWidgetProgressBar>("testProgressBar");
    auto* bar2 = find<GuiWidgetProgressBar>("testProgressBar2");
    ASSERT_TRUE(bar && bar2);
    EXPECT_EQ(bar->getSize(), std::make_pair(200, 50));
    EXPECT_EQ(bar2->getSize(), std::make_pair(50, 200));
    EXPECT_EQ(bar2->getPosition(), std::make_pair(bar->getRight() + 5, 5));
    EXPECT_EQ(bar->getText(), "X$");
    EXPECT_TRUE(bar2->isReverse());
    frame();
    EXPECT_EQ(bar->getRanging()->getValue<int>(), 384);
    EXPECT_EQ(bar2->getRanging()->getValue<int>(), 384);
    EXPECT_EQ(bar->getRanging()->getMaximum<int>(), 1024);

    // The first frame moves the pointer and the second passes the new position to the bars. The
    // wide bar follows x, 700, and the tall one follows y, 300.
    frame({events::move(700, 300)});
    frame();
    EXPECT_EQ(bar->getRanging()->getValue<int>(), 700);
    EXPECT_EQ(bar2->getRanging()->getValue<int>(), 300);
}

TEST_F(GuiTestPages, TheTabControlPageMovesTheTabsOfItsOwnControlOrOfTheWholeTestControl)
{
    buildPages();
    showPage("testTabTabControl");
    auto* local = find<GuiWidgetTabControl>("testTabControl");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->getTabByIndex(2)->getName(), "testTabItemBaz");
    click(find<GuiWidgetButton>("testTabTabControlBtnLocalLeft"));
    EXPECT_EQ(local->getAlignment(), GuiWidgetTabControl::Alignment::Left);
    EXPECT_EQ(guiTestTabControl->getAlignment(), GuiWidgetTabControl::Alignment::Left);
    // After this click the two controls differ, Top for the test control and Left for the local
    // one, so each button is shown to reach only its own target.
    click(find<GuiWidgetButton>("testTabTabControlBtnGlobalTop"));
    EXPECT_EQ(guiTestTabControl->getAlignment(), GuiWidgetTabControl::Alignment::Top);
    EXPECT_EQ(local->getAlignment(), GuiWidgetTabControl::Alignment::Left);
}

TEST_F(GuiTestPages, WindowOpensTheFirstTestWindowAndTheDialogsYesTheSecondModally)
{
    buildPages();
    // Makes the two test windows, still hidden, that the buttons of this page open. It has to run
    // before the clicks.
    guiTestWindow();
    GuiProfiler::setEnabled(true);
    showPage("testTabButton");
    auto* window = dynamic_cast<GuiWindow*>(Gui::findWidget(Gui::layer(1), "testWindow"));
    auto* window2 = dynamic_cast<GuiWindow*>(Gui::findWidget(Gui::layer(1), "testWindow2"));
    ASSERT_TRUE(window && window2);
    ASSERT_FALSE(window->isVisible());

    click(find<GuiWidgetButton>("testButton"));
    EXPECT_EQ(GuiProfiler::getLog(1), std::vector<std::string>{"Open window..."});
    EXPECT_TRUE(window->isVisible());
    // Hidden again so that it cannot stand over testButton2 and take the next click.
    window->hide();
    frame();

    click(find<GuiWidgetButton>("testButton2"));
    GuiWindowDialog* dialog = Gui::Dialog;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(Current::modal, dialog);
    EXPECT_EQ(dialog->getTitle(), "Open window 2?");
    EXPECT_EQ(dialog->getLabel()->getText(), "Do you want to open window 2?");
    click(dialog->getButtonA());
    // The window's own notes may follow.
    const std::vector<std::string> notes = GuiProfiler::getLog(10);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Open window 2..."), notes.end());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(window2->isVisible());
    // The modal place passes from the closed dialog to the second window.
    EXPECT_EQ(Current::modal, window2);
}

TEST_F(GuiTestPages, EachProgressDialogShowsItsRandomValueAndRunsItsBarOnlyAtTenOrLess)
{
    buildPages();
    showPage("testTabButton");
    for (int i = 0; i < 3; ++i) {
        click(find<GuiWidgetButton>("testButton4"));
        // A new dialog stands on top of the button: it goes before the next.
        const std::vector<GuiWindow*> dialogs = windowsNamed("dialogProgress_");
        // Exactly one, because the dialog of the previous round was destroyed at the end of the
        // loop.
        ASSERT_EQ(dialogs.size(), 1u);
        auto* dialog = dynamic_cast<GuiWindowDialogProgress*>(dialogs.front());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName().size(), std::string("dialogProgress_").size() + 16);
        EXPECT_EQ(dialog->getTitle(), dialog->getName());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->getShowCancel());
        EXPECT_TRUE(dialog->getPercentMode());
        EXPECT_TRUE(dialog->getDestroyOnClose());
        const int value = dialog->getBar()->getRanging()->getValue<int>();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 100);
        // The value is random, so the expected text is built from the value just read, as is the
        // animation rule below: at 10 the bar runs, at 11 it does not.
        EXPECT_EQ(dialog->getLabel()->getText(), "Progress at " + std::to_string(value) + " of 100.");
        EXPECT_EQ(dialog->getBarAnimationForTesting(), value <= 10) << value;
        // With destroy-on-close set, the dialog is gone from the layer after the next frame, not
        // merely hidden.
        dialog->close();
        frame();
        EXPECT_TRUE(windowsNamed("dialogProgress_").empty());
    }
}

TEST_F(GuiTestPages, ImagesPickersLabelsAndTheSliderAnswerAsTheirPagesSay)
{
    host_.mouse = {0, 0};
    buildPages();
    GuiProfiler::setEnabled(true);

    showPage("testTabImage");
    auto* single = find<GuiWidgetImage>("static_single");
    ASSERT_NE(single, nullptr);
    // Without its picture the image keeps its size; the next one follows 5
    // pixels right of it.
    EXPECT_EQ(single->getSize(), std::make_pair(200, 200));
    EXPECT_EQ(find<GuiWidgetImage>("static_strip")->getX(), single->getRight() + 5);
    EXPECT_EQ(find<GuiWidgetImage>("sliced9_strip")->getSize(), std::make_pair(200, 200));
    click(single);
    EXPECT_EQ(GuiProfiler::getLog(1), std::vector<std::string>{"Image clicked: static_single"});

    showPage("testTabPicker");
    click(find<GuiWidgetButton>("testPickerTrap"));
    // The underscore keeps the progress dialogs out, since dialogProgress_ does not start with
    // dialog_.
    const std::vector<GuiWindow*> dialogs = windowsNamed("dialog_");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* debug = dynamic_cast<GuiWindowDialog*>(dialogs.front());
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->getTitle(), "Debug");
    EXPECT_EQ(debug->getLabel()->getText(), "Trap got clicked.");
    // Closed before the next page is shown, so that the dialog does not stay open over it.
    debug->close();
    frame();

    showPage("testTabLabel");
    auto* label = find<GuiWidgetLabel>("testLabel");
    auto* label2 = find<GuiWidgetLabel>("testLabel2");
    ASSERT_TRUE(label && label2);
    EXPECT_EQ(label->getText(), "Label (watching mouse X)");
    // Adds up to 5 pixels above the first label and 5 between the two.
    EXPECT_EQ(label2->getY(), label->getHeight() + 10);
    // As with the progress bars, the labels show the new position one frame after the move.
    frame({events::move(700, 300)});
    frame();
    EXPECT_EQ(label->getValue(), "700");
    EXPECT_EQ(label2->getValue(), "300");

    showPage("testTabSlider");
    frame();
    auto* sliderLabel = find<GuiWidgetLabel>("testSliderLabel");
    ASSERT_NE(sliderLabel, nullptr);
    EXPECT_EQ(sliderLabel->getText(), "50");
}

} // namespace
