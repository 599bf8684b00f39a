#pragma once
// What the tests of the interface test environment's pages share: a test
// configuration in a temporary folder (read as the environment reads it,
// missing keys stored as 1), and the test tab control "test" made as the
// environment's runner makes it. Header-only: a binary that uses it links
// the client's game library. Make the GUI root first; drop the tab control
// (endTabControl) before the root goes.

#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_test_config.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_test_state.h"
#include "support/temp_folder.h"
#include "trellum/ini.h"

#include <fstream>
#include <memory>
#include <string>

namespace testsupport {

class GuiTestPagesConfig {
public:
    // The file holds the text (nothing written for an empty one) and is
    // loaded as the environment loads it.
    explicit GuiTestPagesConfig(const std::string& content = "")
    {
        const std::string path = folder_ / "testEnvironment.gui.ini";
        if (!content.empty())
            std::ofstream(path, std::ios::binary) << content;
        CVAClient::guiTestConfigPath() = path;
        delete CVAClient::guiTestConfig();
        auto* config = new Trellum::IniFile(path);
        config->storeDefaults = true;
        CVAClient::guiTestConfig() = config;
    }
    ~GuiTestPagesConfig()
    {
        delete CVAClient::guiTestConfig();
        CVAClient::guiTestConfig() = nullptr;
        CVAClient::guiTestConfigPath().clear();
    }
    GuiTestPagesConfig(const GuiTestPagesConfig&) = delete;
    GuiTestPagesConfig& operator=(const GuiTestPagesConfig&) = delete;

    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_{"corvessa_guitest"};
};

// The tab control "test": Left placement, padding 2, colours on, at (5, 5),
// 1014 x 758, disabled and hidden, then shown when the widget pages are on.
inline CVAClient::GuiWidgetTabControl* makeGuiTestTabControl(bool widgetsOn = true)
{
    using namespace CVAClient;
    auto* tabs = Gui::create<GuiWidgetTabControl>("test", nullptr);
    CVAClient::guiTestTabControl = tabs;
    tabs->setAlignment(GuiWidgetTabControl::Alignment::Left);
    tabs->setPadding(2);
    tabs->getColorizable()->setEnabled(true);
    tabs->setPosition(5, 5);
    tabs->setSize(1014, 758);
    tabs->setEnabled(false, false);
    tabs->setVisible(false, false);
    if (widgetsOn) {
        tabs->setEnabled(true, false);
        tabs->setVisible(true, false);
    }
    return tabs;
}

inline void endGuiTestTabControl() { CVAClient::guiTestTabControl = nullptr; }

// The page names of the tab control, in order, joined by blanks.
inline std::string guiTestPageNames()
{
    std::string names;
    if (CVAClient::guiTestTabControl == nullptr)
        return names;
    for (unsigned i = 0; CVAClient::GuiWidgetTabItem* tab = CVAClient::guiTestTabControl->getTabByIndex(i); ++i)
        names += (names.empty() ? "" : " ") + tab->getName();
    return names;
}

} // namespace testsupport
