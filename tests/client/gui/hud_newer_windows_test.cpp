// The older HUD's buttons that show windows of the newer interface: the
// options window, the quit window and the action bar settings window, each
// a recorder under the root's window pointers.

#include "gui_test_support.h"

#include "client/gui/gui.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/gui/window/gui_window_options.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/legacyui/hud_buttons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace CVAClient;

// The tests call the older HUD's button callbacks and check which newer window each one reaches
// through the pointers in Gui. The recorders override the method a callback is expected to call
// and only note the call, so no real window opens. The callbacks are tried first with null
// pointers and then with the recorders in place.
struct OptionsRecorder : GuiWindowOptions {
    explicit OptionsRecorder(const std::string& name) : GuiWindowOptions(name) {}
    void show() override { ++shows; }
    int shows = 0;
};

struct QuitRecorder : GuiWindowQuit {
    explicit QuitRecorder(const std::string& name) : GuiWindowQuit(name) {}
    void showModal() override { ++modal; }
    int modal = 0;
};

struct SettingsRecorder : GuiWindowActionSettings {
    explicit SettingsRecorder(const std::string& name) : GuiWindowActionSettings(name) {}
    void openSettings(const int& bar) override { bars.push_back(bar); }
    std::vector<int> bars;
};

class HudNewerWindows : public guitest::GuiFixture {
protected:
    void TearDown() override
    {
        // The pointers are cleared before the base fixture tears down, so none of them still leads
        // to a recorder afterwards.
        Gui::Options = nullptr;
        Gui::Quit = nullptr;
        Gui::ActionSettings = nullptr;
        GuiFixture::TearDown();
    }
};

TEST_F(HudNewerWindows, ButtonsShowTheirWindowWhenItExists)
{
    Gui::Options = nullptr;
    Gui::Quit = nullptr;
    Gui::ActionSettings = nullptr;
    // With the pointers null, each callback must return without touching a window.
    options_button_clicked(1);
    quit_button_clicked(0);
    action_settings_clicked(0);

    auto* options = Gui::create<OptionsRecorder>("options", "");
    auto* quit = Gui::create<QuitRecorder>("quit", "");
    auto* settings = Gui::create<SettingsRecorder>("settings", "");
    Gui::Options = options;
    Gui::Quit = quit;
    Gui::ActionSettings = settings;

    options_button_clicked(0);
    options_button_clicked(1);
    EXPECT_EQ(options->shows, 1) << "only the value 1 shows it";
    quit_button_clicked(0);
    EXPECT_EQ(quit->modal, 1);
    // Index 7 must reach openSettings as bar 0, while 3 is passed on unchanged, hence {0, 3}.
    settings->setBarIndex(7);
    action_settings_clicked(0);
    settings->setBarIndex(3);
    action_settings_clicked(0);
    EXPECT_EQ(settings->bars, (std::vector<int>{0, 3}));
}

} // namespace
