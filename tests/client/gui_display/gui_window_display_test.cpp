// The window base class drawn on a real window, read back from it, the
// title-button painters, and the copy of a window's text to the clipboard.

#include "gui_display_support.h"

#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_keyboard.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/stretch/bitmap_font.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CVAClient;

using guidisplay::near;

// Draws windows with known colours and sizes and checks single pixels, rows of pixels or whole
// golden pictures against them. The fixture's probe window has a blue background and a yellow
// frame in place of the theme's colours, so a pixel tells which part of the window was drawn
// there. Most expected coordinates are worked out from a window at 100, 100, which is why tests
// set the position again after showing it. The later tests leave pixel arithmetic for the
// title-button painters, the keyboard path to the clipboard and two dialogs.
const sf::Color windowBlue(0, 0, 160, 255);
const sf::Color frameYellow(255, 255, 0, 255);

class WindowDrawing : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        // Created but not shown: each test sets title, modality or drag area first and then shows
        // it. At 100, 100 and 200 wide it covers the columns 100 to 299.
        probe_ = Gui::create<GuiWindow>("probe", "");
        probe_->resize(200, 100, false);
        probe_->setPosition(100, 100);
        GuiFeatureColorizable* colours = probe_->getColorizable();
        colours->setBackground(windowBlue);
        // The colour set above counts only with the theme switched off for it; the foreground
        // needs the same.
        colours->setBackgroundUseTheme(false);
        colours->setForeground(frameYellow);
        colours->setForegroundUseTheme(false);
    }

    GuiWindow* probe_ = nullptr;
};

TEST_F(WindowDrawing, BackgroundFrameAndSeparator)
{
    probe_->setTitle("T");
    probe_->show();
    probe_->setPosition(100, 100);
    probe_->setActive(true);
    const sf::Image image = render();
    // The background covers width x (height + 1).
    EXPECT_TRUE(near(image.getPixel(150, 150), 0, 0, 160));
    // Row 200 is the extra row: 100 rows from 100 would end at 199, and the frame follows on row
    // 201.
    EXPECT_TRUE(near(image.getPixel(150, 200), 0, 0, 160));
    EXPECT_TRUE(near(image.getPixel(100, 150), 0, 0, 160));
    EXPECT_TRUE(near(image.getPixel(299, 150), 0, 0, 160));
    // The frame just outside it, in the active window's colour.
    EXPECT_TRUE(near(image.getPixel(99, 150), 255, 255, 0));
    EXPECT_TRUE(near(image.getPixel(300, 150), 255, 255, 0));
    EXPECT_TRUE(near(image.getPixel(150, 201), 255, 255, 0));
    // The title's separator on row y + 17.
    EXPECT_TRUE(near(image.getPixel(150, 117), 255, 255, 0));
    // Blue again one row further down, so the separator is a single row thick.
    EXPECT_TRUE(near(image.getPixel(150, 118), 0, 0, 160));
    // Nothing outside.
    EXPECT_TRUE(near(image.getPixel(50, 50), 40, 40, 40));
}

// The first and last column of a row that carry the colour within the
// columns from..to; -1 when none does.
std::pair<int, int> span(const sf::Image& image, unsigned row, int from, int to, const sf::Color& colour)
{
    // Only the outer ends are kept, so gaps between letters do not matter: matches at 104, 105 and
    // 110 give 104 and 110.
    int first = -1, last = -1;
    for (int x = from; x <= to; ++x) {
        if (near(image.getPixel(static_cast<unsigned>(x), row), colour)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST_F(WindowDrawing, TheTitleIsCentredOrAtTheLeftOrAnEllipsis)
{
    // The glyphs are blocks 8 pixels high as wide as their glyph, at most 8
    // ("T" is 9 wide: its block stops one short of its advance).
    ASSERT_EQ(text_width("Test"), 29);
    // Each row gives the columns where the title must begin and end. Centred in 200, "Test" starts
    // at 100 + 171 / 2 = 185, the half dropped, and ends 28 further on at 213. At width 34 the
    // text and its 4 spare pixels make 33, which still fits; at width 33 they do not, and an
    // ellipsis 12 wide stands at 110 to 121. Left-aligned titles start 4 pixels in, at 104.
    const struct {
        const char* title;
        int width;
        bool centred;
        int first, last;
    } rows[] = {
        {"Test", 200, true, 100 + (200 - 29) / 2, 100 + (200 - 29) / 2 + 28},
        {"Test", 200, false, 104, 104 + 28},
        {"Test", 34, true, 100 + (34 - 29) / 2, 100 + (34 - 29) / 2 + 28},
        {"Test", 33, true, 100 + (33 - 12) / 2, 100 + (33 - 12) / 2 + 11}, // width + 4 reaches the width
        {"Test", 25, false, 104, 104 + 11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.title) + " " + std::to_string(row.width) + (row.centred ? " centred" : ""));
        auto* window = Gui::create<GuiWindow>("titled", row.title);
        window->resize(row.width, 60, false);
        // Titles are centred unless this is called, so it is needed only for the left-aligned
        // rows.
        if (!row.centred)
            window->disableTitleCentred();
        GuiFeatureColorizable* colours = window->getColorizable();
        colours->setBackground(windowBlue);
        colours->setBackgroundUseTheme(false);
        colours->setForeground(frameYellow);
        colours->setForegroundUseTheme(false);
        window->show();
        window->setPosition(100, 100);
        window->setActive(true);
        const sf::Image image = render();
        // The frame has the same yellow as the title, so the scan stays within the columns 100 to
        // 99 + width, between the frame's two sides. The rows 103 to 112 also stop short of the
        // yellow separator on row 117.
        EXPECT_EQ(span(image, 103, 100, 99 + row.width, frameYellow), std::make_pair(-1, -1)) << "above the text";
        for (unsigned y = 104; y <= 111; ++y)
            EXPECT_EQ(span(image, y, 100, 99 + row.width, frameYellow), std::make_pair(row.first, row.last)) << y;
        EXPECT_EQ(span(image, 112, 100, 99 + row.width, frameYellow), std::make_pair(-1, -1)) << "below the text";
        // Hidden and queued for destruction before the next row makes another window of the same
        // name in the same place.
        window->hide();
        Gui::destroyQueueAdd(window);
        Gui::tick(0.0f);
    }
}

TEST_F(WindowDrawing, AModalWindowDimsItsLayerAndTheDragAreaShowsInMagenta)
{
    probe_->setShowDragArea(true);
    probe_->showModal();
    probe_->setPosition(100, 100);
    const sf::Image image = render();
    // (40, 40, 40) under (0, 0, 160) at alpha 127.
    EXPECT_TRUE(near(image.getPixel(20, 20), 20, 20, 100));
    // The drag strip: magenta at alpha 127 over the blue background.
    EXPECT_TRUE(near(image.getPixel(150, 108), 127, 0, 207));
    // Below the strip the blue is unmixed: neither the magenta nor the dimming layer reaches the
    // window's body.
    EXPECT_TRUE(near(image.getPixel(150, 130), 0, 0, 160));
}

TEST_F(WindowDrawing, TitleButtonPaintersDrawWhiteLinesOnTransparency)
{
    struct Row {
        const char* what;
        void (*paint)(sf::RenderTarget&);
        std::vector<sf::Vector2u> white;
    };
    const Row rows[] = {
        {"close", &GuiWindow::paintTitleCloseButton, {{3, 4}, {5, 6}, {9, 10}, {3, 9}, {6, 6}, {9, 3}}},
        {"help",
         &GuiWindow::paintTitleHelpButton,
         {{4, 3}, {6, 3}, {8, 5}, {6, 6}, {5, 6}, {4, 8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(12, 12));
        row.paint(target);
        // Finishes the drawing; the texture may be read only after it.
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        EXPECT_EQ(image.getPixel(0, 0).a, 0);
        for (const sf::Vector2u& at : row.white) {
            // Compared exactly, alpha included: a blended or half-transparent line would fail
            // here.
            const sf::Color pixel = image.getPixel(at.x, at.y);
            EXPECT_EQ(pixel, sf::Color::White) << at.x << "," << at.y;
        }
    }
}

TEST_F(WindowDrawing, CtrlCCopiesTheFocusedWindowsText)
{
    probe_->setTitle("Test");
    probe_->create<GuiWidgetLabel>("lbl")->setText("Hello");
    probe_->show();
    probe_->setActive(true);
    probe_->setFocus(true);
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    // The copy is triggered by the release of C. Control is set both in the event and in the
    // fixture's key state.
    event.key.code = sf::Keyboard::C;
    event.key.control = true;
    keys_.control = true;
    // The order matters: the frame is begun, the event is queued by hand, processEvents handles it
    // and execute runs before the results are read.
    Gui::beginFrame();
    Gui::events().emplace_back(event);
    Gui::processEvents(0.0f);
    Gui::execute(0.0f);
    EXPECT_TRUE(Processed::getKeyboard());
    EXPECT_EQ(probe_->getAccessible()->getKeyCode(), -1);
    // The clipboard must hold the window's whole debug text, in which the label's text ends its
    // line.
    EXPECT_EQ(Gui::getClipboard(), probe_->getDebugText());
    EXPECT_NE(Gui::getClipboard().find("Hello\n"), std::string::npos);
}

// The two goldens: the shared dialog with an error over the dimmed layer,
// and a progress dialog with its Cancel button. Each picture is the dialog
// with a margin of the dimmed or plain window around it.
TEST_F(WindowDrawing, AnErrorMessageOverTheDimmedLayerMatchesItsGoldenPicture)
{
    Gui::Dialog->build();
    GuiWindowDialog* dialog =
        GuiWindowDialog::showMessage("Hello", "", GuiWindowDialog::Type::Error, GuiWindowDialog::Buttons::Default,
                                     nullptr, 0);
    // The golden picture includes the dimmed layer around the dialog, which is drawn only for a
    // modal window.
    ASSERT_TRUE(dialog->isModal());
    const sf::Image image = render();
    // A margin of 20 on each side: the corner moves out by 20 and each dimension grows by 40.
    // Position and size are read from the dialog, so the cut follows it wherever it opens.
    const sf::IntRect area(dialog->getX(true) - 20, dialog->getY(true) - 20, dialog->getWidth() + 40,
                           dialog->getHeight() + 40);
    EXPECT_TRUE(guidisplay::matchesGolden(image, area, "dialog_error_hello.png"));
}

TEST_F(WindowDrawing, AProgressDialogWithCancelMatchesItsGoldenPicture)
{
    auto* dialog = Gui::create<GuiWindowDialogProgress>("dlgProgress", "Progress");
    dialog->build();
    dialog->setup("Working", 0, 2, 5);
    dialog->setShowCancel(true);
    dialog->show();
    // The frame takes the active window's colour, so the dialog is made active before its picture
    // is taken.
    dialog->setActive(true);
    ASSERT_TRUE(dialog->isVisible());
    const sf::Image image = render();
    // Here the margin is 10 on each side, so width and height grow by 20.
    const sf::IntRect area(dialog->getX(true) - 10, dialog->getY(true) - 10, dialog->getWidth() + 20,
                           dialog->getHeight() + 20);
    EXPECT_TRUE(guidisplay::matchesGolden(image, area, "dialog_progress_cancel.png"));
}

} // namespace
