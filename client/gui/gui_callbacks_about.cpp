// What the About window shows that only the rest of the client knows (the
// copyright years, the libraries this build uses) and its callbacks: the
// launcher's change logs, the older interface's Captain's Log and two pages
// of the game's web site.

#include "client/gui/gui_callbacks.h"

#include "client/build_info.h"
#include "client/environment.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/runtime/services.h"
#include "trellum/format.h"

#include <SFML/Config.hpp>
#include <mpg123.h>

#include <ctime>

namespace CVAClient::GuiCallbacks {
namespace {

// The first year of the copyright notice.
constexpr int copyrightFirstYear = 2019;

// The launcher window shown and active, on the tab of that name.
void showLauncherAt(const std::string& tab)
{
    GuiWindowLauncher* launcher = Gui::Launcher;
    if (launcher == nullptr)
        return;
    if (!launcher->isVisible())
        launcher->show();
    if (Current::modal == nullptr)
        launcher->setActive(true);
    if (auto* tabs = dynamic_cast<GuiWidgetTabControl*>(Gui::findWidget(launcher, "tabs")))
        tabs->selectByName(tab);
}

// The older interface's Captain's Log window, its text wrapped to its width
// again; nothing without the older interface or the window.
void openCaptainsLog()
{
    if (widgetRegistry == nullptr)
        return;
    auto* captain = find_widget<CVClient::GuiWindowTextLong>("captain");
    if (captain == nullptr)
        return;
    captain->wrapLines();
    captain->open();
}

} // namespace

std::string aboutCopyright(const std::tm* localDate)
{
    if (localDate == nullptr)
        return Trellum::format("Copyright (c) %d by the Corvessa team", copyrightFirstYear);
    return Trellum::format("Copyright (c) %d-%d by the Corvessa team", copyrightFirstYear,
                           localDate->tm_year + 1900);
}

std::string aboutCopyright()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return aboutCopyright(localtime_r(&now, &local));
}

// The lines of the libraries this build takes from the system name them as
// linked, with their versions. A line that kept "(embedded)" for the XML
// reader, "from Windows" for the TLS back end or a version of the Discord
// SDK would tell the player something false: none of those hold here.
GuiWindowAbout::Dependencies aboutDependencies()
{
    const std::string tls = curlTlsBackEnd();
    return {
        Trellum::format("\"libCURL\" v%s (%s)", curlVersion().c_str(), curlHost().c_str()),
        "\"Discord GameSDK\" (not available on Linux)",
        Trellum::format("\"Trellum\" v%d.%d.%d from Merrow C++ (embedded)", 1, 14, 3),
        Trellum::format("\"mpg123\" v%s (API #%d)", BuildInfo::mpg123Version, MPG123_API_VERSION),
        "\"MRPAS\" algorithm in C++ (embedded)",
        tls.empty() ? std::string("No TLS back end") : Trellum::format("\"%s\" from Linux", tls.c_str()),
        Trellum::format("\"pugixml\" v%s (system library)", xmlLibraryVersionText().c_str()),
        Trellum::format("\"SFML\" v%d.%d", SFML_VERSION_MAJOR, SFML_VERSION_MINOR),
        "\"ZIPUTIL\" based on gzip v1.1.4 (embedded)",
    };
}

std::string aboutWebsite() { return CVAClient::Services::webPages().site; }

void installAbout(GuiWindowAbout* window)
{
    if (window == nullptr)
        return;
    GuiWindowAbout::setOnChangelog([](GuiWidget*, GuiEvent&) { showLauncherAt("tabClientChanges"); });
    GuiWindowAbout::setOnCaptainsLog([](GuiWidget*, GuiEvent&) {
        if (isInGame()) {
            // The older interface is drawn under the newer one: opened with
            // About still showing, the log would open hidden behind it and the
            // button would seem to do nothing. About steps aside first.
            if (Gui::About != nullptr)
                Gui::About->hide();
            openCaptainsLog();
        } else
            showLauncherAt("tabServerChanges");
    });
    GuiWindowAbout::setOnCredits([](GuiWidget*, GuiEvent&) { openPage(aboutWebsite() + "/forum/misc.php?cva=team"); });
    GuiWindowAbout::setOnWebsite([](GuiWidget*, GuiEvent&) { openPage(aboutWebsite()); });
}

} // namespace CVAClient::GuiCallbacks
