// The account window drawn on a real window and read back: the Connect tab
// after a login with Alpha and Alba chosen matches its golden picture, and
// the password box draws the same frame for any password of one width.

#include "gui_display_support.h"

#include "client/net/account.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_account.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

class GuiWindowAccountDrawing : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        useGoldenTheme();
        account_ = Gui::Account;
        account_->build();
        account_->show();
    }

    void TearDown() override
    {
        resetAccountForTesting();
        GuiDisplay::TearDown();
    }

    // A few frames, then the picture.
    sf::Image settled()
    {
        for (int frame = 0; frame < 3; ++frame) {
            Gui::beginFrame();
            Gui::prepare(0.016f);
            Gui::execute(0.016f);
        }
        return render();
    }

    sf::IntRect area(const GuiWidget* widget) const
    {
        return {widget->getX(true), widget->getY(true), widget->getWidth(), widget->getHeight()};
    }

    GuiWindowAccount* account_ = nullptr;
};

TEST_F(GuiWindowAccountDrawing, TheConnectTabAfterALogin)
{
    AccountServer alpha;
    alpha.id = 11;
    alpha.name = "Alpha";
    alpha.address = "1.2.3.4";
    alpha.port = 4000;
    AccountServer beta = alpha;
    beta.id = 12;
    beta.name = "Beta";
    beta.address = "5.6.7.8";
    beta.port = 4001;
    const std::vector<std::string> actions(30, "x");
    setAccountListsForTesting({AccountCharacter(actions, "Alba", 21, "g1", 11),
                               AccountCharacter(actions, "Brom", 22, "g2", 11),
                               AccountCharacter(actions, "Cora", 23, "g3", 12)},
                              {alpha, beta});
    account_->setSelectedServer(alpha);
    account_->setSelectedCharacter(findAccountCharacter(11, "Alba"));
    account_->updateLoginState(true);
    ASSERT_EQ(account_->getTabs()->getSelectedTab()->getName(), "tabConnect");

    const sf::Image image = settled();
    EXPECT_TRUE(guidisplay::matchesGolden(image, area(account_), "account_connect_tab.png"));
}

TEST_F(GuiWindowAccountDrawing, ThePasswordBoxShowsNoCharacterOfThePassword)
{
    GuiWidgetTextBox* box = account_->getPasswordBox();
    std::vector<sf::Image> pictures;
    // The same characters in another order: the same width, other text.
    for (const std::string password : {"Pw!Mark3r#7", "7#r3kraM!wP"}) {
        GuiWindowAccount::setPassword(password);
        ASSERT_EQ(GuiWindowAccount::password(), password);
        const sf::Image image = settled();
        sf::Image inside;
        inside.create(static_cast<unsigned>(box->getWidth()), static_cast<unsigned>(box->getHeight()));
        inside.copy(image, 0, 0, area(box));
        pictures.push_back(inside);
    }
    // Something is drawn (one frame as wide as the text), the same for both.
    const sf::Image empty = [&] {
        GuiWindowAccount::setPassword("");
        const sf::Image image = settled();
        sf::Image inside;
        inside.create(static_cast<unsigned>(box->getWidth()), static_cast<unsigned>(box->getHeight()));
        inside.copy(image, 0, 0, area(box));
        return inside;
    }();
    const auto same = [](const sf::Image& a, const sf::Image& b) {
        const sf::Vector2u size = a.getSize();
        for (unsigned y = 0; y < size.y; ++y)
            for (unsigned x = 0; x < size.x; ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y))
                    return false;
        return true;
    };
    EXPECT_FALSE(same(pictures[0], empty));
    EXPECT_TRUE(same(pictures[0], pictures[1]));
}

} // namespace
