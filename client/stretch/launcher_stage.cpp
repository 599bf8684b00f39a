// The launcher's members that read the settings or drive the interface: the
// server-status request, the stored characters and the launcher stage.

#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/runtime/thread.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "trellum/format.h"
#include "trellum/logger.h"
#include "trellum/http.h"
#include "trellum/text.h"

#include <SFML/System/Clock.hpp>

#include <utility>

namespace CVAClient {

namespace {

// A status list is a few lines per server; a reply this long is no list.
// Without a cap a host that never ends its reply would fill the memory.
constexpr std::int64_t maxStatusReplyBytes = 1048576;

} // namespace

Launcher::ServerRequest Launcher::serverRequest()
{
    const Services::WebApi& api = Services::webApi();
    ServerRequest request;
    request.url = api.url + "?get=status&token=" + api.token;
    request.caFile = api.caFile;
    request.developmentServer = Settings::development::server.get();
    request.developmentPort = static_cast<std::int32_t>(Settings::development::port.get());
    return request;
}

const Launcher::ServerList& Launcher::requestServers(bool force) { return requestServers(force, serverRequest()); }

const Launcher::ServerList& Launcher::requestServers(bool force, const ServerRequest& request)
{
    if (!servers_.empty() && !force)
        return servers_;
    servers_.clear();
    HttpRequest http;
    http.setUrl(request.url)
        .setOptions(requestOptions_)
        .setOption("caFile", request.caFile)
        .storeResponse()
        .setBodyLimit(maxStatusReplyBytes)
        .perform();
    // Only a 200 reply is the status list. An error page (a 404, or a 503
    // of a host under maintenance) is a reply that is not empty: read as the
    // list, none of its lines has five fields, the list came out empty in
    // place of the fixed one, and the player had no server to log in to.
    const bool answered = http.getResultCode() == 0 && http.getResponseCode() == 200;
    const std::string reply = answered ? http.getResponse() : std::string();
    if (Trellum::split(reply, "\n").empty())
        servers_ = fixedServerList();
    else
        servers_ = parseServerList(reply, request);
    return servers_;
}

std::vector<std::string> Launcher::storedCharacterNames()
{
    return Configurator::characterNames();
}

std::string Launcher::capitalizeName(const std::string& name) { return Trellum::capitalize(Trellum::toLower(name)); }

} // namespace CVAClient

// --- The launcher stage ------------------------------------------------------------

namespace CVAClient {

namespace {

const sf::Color foundColour(0, 255, 0, 255);

// The launcher window's widget of that name, else the first in the layers.
// The main menu and the account window have a "btnQuit" and a
// "btnCrashUpload" of their own, which the launcher's wait leaves alone.
GuiWidget* interfaceWidget(const std::string& name)
{
    if (GuiWidget* own = Gui::findWidget(Gui::Launcher, name))
        return own;
    for (unsigned layer = 0; layer < 4; ++layer)
        if (GuiWidget* widget = Gui::findWidget(Gui::layer(layer), name))
            return widget;
    return nullptr;
}

void enableWidget(const std::string& name, bool enabled)
{
    if (GuiWidget* widget = interfaceWidget(name))
        widget->setEnabled(enabled, false);
}

void setButtonText(const std::string& name, const std::string& text, const std::string& tooltip)
{
    if (auto* button = dynamic_cast<GuiWidgetButton*>(interfaceWidget(name))) {
        button->setText(text);
        button->getTooltip()->setText(tooltip);
    }
}

void unregisterLegacyWindow(const std::string& name)
{
    if (widgetRegistry == nullptr || widgetRegistry->windowManager == nullptr)
        return;
    if (auto* window = dynamic_cast<CVClient::GuiWindow*>(find_widget(name)))
        widgetRegistry->windowManager->unregisterWindow(window->getWindowId());
}

void showLauncherError(const std::string& text)
{
    GuiWindowDialog::showMessage(text, "Error", DialogType::Error, DialogButtons::Default, Gui::Launcher, 0.0f);
}

// Settings that cannot be written (a full disk, above all) are said once per
// run over the launcher: the log, on that disk too, may say nothing.
void tellUnsavedSettings()
{
    static bool told = false;
    if (told || Configurator::writeRefusal() == 0)
        return;
    told = true;
    const std::string text = Configurator::writeRefusalText();
    Log::write(text, Log::ChannelClient, Log::LevelError);
    showLauncherError(text);
}

void serverWorker(void* argument)
{
    auto* launcher = static_cast<Launcher*>(argument);
    launcher->requestServers(true, launcher->pendingRequest());
    launcher->finishServerWorker();
}

} // namespace

const sf::Color Launcher::headingColour(120, 120, 245, 255);

void Launcher::report(const std::string& text, const sf::Color& colour)
{
    print_string_color(text, colour);
    // Straight to the launcher's logger, so that its own level decides and
    // not the general one.
    if (Trellum::Logger* logger = Log::launcherLogger())
        logger->info(text);
}

bool Launcher::run()
{
    running_ = true;
    enableWidget("btnCrashUpload", crashUploadAvailable());
    setButtonText("btnQuit", "Quit", "Quit game.");
    enableWidget("tabLoginBtnLogin", true);
    setHudPanelVisible(false);

    State state = Start;
    sf::Clock clock;
    bool looping = true;
    // While it waits for the player the launcher rests: a pass draws only
    // when something on the screen may have changed. Run and drawn at every
    // pass, the unchanged launcher was drawn sixty times a second the whole
    // time a player sat at it, and kept a processor busy for nothing.
    FrameRequests::reset();
    while (looping) {
        if (state == Wait)
            restUntilChange();
        pumpModalEvents(clock.restart().asSeconds());
        switch (state) {
        case Start:
            state = CheckServers;
            break;
        case CheckServers:
            if (checkServers())
                state = LoadDone;
            break;
        case LoadDone: {
            progressDialog_ = nullptr;
            tellUnsavedSettings();
            // A player who asked for the launcher (the error box's way back
            // to it) gets its window: with skipLauncher on, that way logged
            // straight in again with the last character, and the launcher
            // window could never be reached to choose another.
            const bool asked = std::exchange(launcherWindowRequested, false);
            state = Settings::client::skipLauncher.get() && !asked ? Skip : Window;
            break;
        }
        case Window:
            // A message over the launcher (a failed quick login) keeps any
            // window from showing: the window follows once it is closed,
            // so the player is never left waiting without one.
            if (Gui::Launcher != nullptr && !Gui::Launcher->isVisible())
                Gui::Launcher->show();
            if (Gui::Launcher == nullptr || Gui::Launcher->isVisible())
                state = Wait;
            break;
        case Wait:
            looping = Gui::Launcher != nullptr && !Gui::Launcher->isLoginRequested();
            break;
        case Skip:
            if (login())
                looping = false;
            else
                state = Window;
            break;
        default:
            showLauncherError("Invalid launcher state!");
            state = Window;
            break;
        }
        // A pass runs the tick while a frame is due, until a tick the
        // system speed lets draw has drawn it.
        if (state == Wait && looping && !FrameRequests::frameDue()) {
            restingPass();
            continue;
        }
        updateGame(clock.getElapsedTime().asSeconds());
        update_frame_rate(clock);
    }

    unregisterLegacyWindow("client_changes");
    unregisterLegacyWindow("host_changes");
    enableWidget("btnCrashUpload", false);
    setButtonText("btnQuit", "Close", "Close launcher window.");
    enableWidget("tabLoginBtnLogin", false);
    exitClient();
    running_ = false;
    return true;
}

bool Launcher::checkServers()
{
    // The first call announces the check, shows its dialog and starts the
    // worker; the worker is gone again once the check completed.
    if (worker_ == nullptr) {
        report("Checking servers...", headingColour);
        if (Gui::instance() != nullptr)
            progressDialog_ = Gui::create<GuiWindowDialogProgress>("dlgProgressCheckServers", "");
        if (progressDialog_ != nullptr) {
            progressDialog_->build();
            progressDialog_->setDestroyOnClose(true);
            progressDialog_->setup("Checking servers...", 0, 1, 1);
            progressDialog_->setTitle("Loading");
            progressDialog_->show();
        }
        workerRequest_ = serverRequest();
        busy_.store(true, std::memory_order_release);
        worker_ = new Thread(&serverWorker, this);
        if (!worker_->joinable() && busy_.load(std::memory_order_acquire)) {
            // The worker never ran: the fixed list stands in for the answer.
            Log::write("Server check could not start, using the fixed server list!", Log::ChannelLauncher,
                       Log::LevelWarning);
            servers_ = fixedServerList();
            busy_.store(false, std::memory_order_release);
        }
    }
    if (busy_.load(std::memory_order_acquire))
        return false;

    report(Trellum::format("Found %u server(s)!", static_cast<unsigned>(servers_.size())), foundColour);
    if (Gui::Launcher != nullptr) {
        Gui::Launcher->setServers(servers_);
        const std::string lastAddress = Settings::client::lastAddress.get();
        const auto lastPort = static_cast<std::int32_t>(Settings::client::lastPort.get());
        for (const auto& entry : servers_)
            if (entry.second.address == lastAddress && entry.second.port == lastPort)
                Gui::Launcher->selectServer(entry.second.name);
    }
    destroyThread(worker_);
    worker_ = nullptr;
    if (progressDialog_ != nullptr) {
        progressDialog_->hide();
        Gui::destroyQueueAdd(progressDialog_);
    }
    return true;
}

bool Launcher::login()
{
    GuiWindowLauncher* window = Gui::Launcher;
    const GuiWindowLauncher::Characters characters =
        window != nullptr ? window->getStoredCharacters() : GuiWindowLauncher::Characters();
    const std::string character = window != nullptr ? window->characterName() : std::string();
    const ServerList servers = window != nullptr ? window->getServers() : ServerList();
    const std::string serverName = window != nullptr ? window->serverName() : std::string();
    const Server* server = window != nullptr ? window->findServer(serverName) : nullptr;
    const auto stored = characters.find(character);

    const char* failure = characters.empty()          ? "No characters available!"
                          : character.empty()         ? "No character selected!"
                          : servers.empty()           ? "No servers available!"
                          : serverName.empty()        ? "No server selected!"
                          : server == nullptr         ? "Invalid server!"
                          : stored == characters.end() ? "Invalid character!"
                          : stored->second.empty()    ? "Login aborted, password is empty!"
                                                      : nullptr;
    if (failure != nullptr) {
        showLauncherError(failure);
        return false;
    }
    setLogonCredentials(0, server->port, server->address, stored->second, character);
    Settings::client::lastAddress.set(server->address);
    Settings::client::lastCharacter.set(character);
    Settings::client::lastPort.set(static_cast<std::uint32_t>(server->port));
    return true;
}

} // namespace CVAClient
