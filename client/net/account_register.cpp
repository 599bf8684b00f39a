#include "client/net/account_register.h"

#include "client/net/clientmsgs.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/runtime/thread.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/text.h"

#include <SFML/System/Clock.hpp>

#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

namespace CVAClient {
namespace {

// The direct answers of a game server and their outcomes.
struct DirectAnswer {
    const char* text;
    std::int32_t result;
};
constexpr DirectAnswer directAnswers[] = {
    {"Account created.", 0},
    {"WARNING: Account already created.", 8},
    {"ERROR: Username already taken.", 9},
    {"ERROR: Password must be at least four digits.", 10},
    {"ERROR: Invalid characters in Username.", 11},
    {"ERROR: Too few parameters for creation.", 12},
    {"ERROR: Username too short.", 13},
    {"ERROR: Shipname too short.", 14},
};
constexpr const char* endOfAnswers = "#CC";
constexpr std::int32_t welcomeSegmentType = 2;
constexpr double directWaitSeconds = 5.0;
// Longer than any number the web API answers with; a larger body fails.
// Without a bound, whatever answered at the address could make the worker
// hold a body of any size in memory.
constexpr std::int64_t maxReplyBytes = 64;

Register::Runner& runner()
{
    static Register::Runner installed;
    return installed;
}

Register::Seams& seams()
{
    static Register::Seams installed;
    return installed;
}

// The registration whose run is going on, for the exit routine.
std::mutex activeMutex;
Register* active = nullptr;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double clockSeconds() { return seams().clockSeconds ? seams().clockSeconds() : steadySeconds(); }

bool holdsSeparator(const std::string& text) { return text.find('|') != std::string::npos; }

Thread* startWorker(Thread::Function body, Register* request)
{
    if (seams().threadStartFails)
        return nullptr;
    auto* thread = new Thread(body, request);
    if (!thread->joinable()) {
        destroyThread(thread);
        return nullptr;
    }
    return thread;
}

void webWorkerBody(void* request) { static_cast<Register*>(request)->runWebWorker(); }
void directWorkerBody(void* request) { static_cast<Register*>(request)->runDirectWorker(); }

// Starts the worker of the mode once, and ends it once its flag is clear:
// true then.
bool driveWorker(Register* request, Thread*& worker, std::atomic<std::int32_t>& running, Thread::Function body)
{
    if (worker == nullptr) {
        running.store(1);
        worker = startWorker(body, request);
        if (worker == nullptr) {
            // A thread that never started never clears the flag: the loop
            // waited on it for good behind its modal dialog.
            running.store(0);
            Log::write("Registration worker could not be started!", Log::ChannelNetwork, Log::LevelError);
            return true;
        }
    }
    if (running.load() != 0)
        return false;
    destroyThread(worker);
    worker = nullptr;
    return true;
}

} // namespace

void Register::setRunnerForTesting(Runner replacement) { runner() = std::move(replacement); }

void Register::setSeamsForTesting(Seams replacement) { seams() = std::move(replacement); }

Register::~Register()
{
    destroyThread(apiWorker);
    destroyThread(directWorker);
}

std::int32_t Register::run()
{
    // A mode without a worker returns before any dialog: shown first, the
    // modal progress dialog of such a run was never closed and held the
    // interface for good.
    if (mode != 1 && mode != 2)
        return result;
    if (runner()) {
        result = runner()(*this);
        return result;
    }

    // Without the interface (a client started without its window) the
    // request runs without a dialog.
    GuiWindowDialogProgress* dialog =
        Gui::instance() != nullptr ? Gui::create<GuiWindowDialogProgress>("dlgProgressCheckServers", "") : nullptr;
    if (dialog != nullptr) {
        dialog->build();
        dialog->setDestroyOnClose(true);
        dialog->setup("Registration...", 0, 1, 1);
        dialog->setTitle("Register");
        dialog->alignTitleButtons();
        dialog->showModal();
    }
    {
        std::lock_guard<std::mutex> lock(activeMutex);
        active = this;
    }

    sf::Clock clock;
    bool looping = true;
    while (looping) {
        const float seconds = clock.restart().asSeconds();
        if (seams().events)
            seams().events(seconds);
        else
            pumpModalEvents(seconds);
        if (mode == 1)
            looping = !driveWorker(this, apiWorker, apiWorkerRunning, &webWorkerBody);
        else
            looping = !driveWorker(this, directWorker, directWorkerRunning, &directWorkerBody);
        const float elapsed = clock.getElapsedTime().asSeconds();
        if (seams().tick) {
            seams().tick(elapsed);
        } else {
            updateGame(elapsed);
            update_frame_rate(clock);
        }
    }

    {
        std::lock_guard<std::mutex> lock(activeMutex);
        active = nullptr;
    }
    if (dialog != nullptr)
        dialog->close();
    return result;
}

void Register::joinWorker()
{
    std::lock_guard<std::mutex> lock(activeMutex);
    if (active == nullptr)
        return;
    for (Thread* worker : {active->apiWorker, active->directWorker})
        if (worker != nullptr)
            worker->join();
}

void Register::runWebWorker()
{
    const Services::WebApi& api = Services::webApi();
    std::int32_t outcome = -2;
    if (api.url.rfind("https://", 0) != 0) {
        // Sent over plain http, the new character's password crossed the
        // network readable by anyone on the way.
        Log::write("Registration refused: the web API address is not https.", Log::ChannelNetwork,
                   Log::LevelWarning);
    } else {
        // No redirect is followed: a redirect carried the form, password
        // included, to whatever address the answer named. Only a 200 reply
        // is the service's: an error page whose body is a bare number (a
        // proxy's "502") was read as the service's result code.
        HttpRequest request;
        request.setUrlNoRedirect(Trellum::format("%s&token=%s", (api.url + "?get=register").c_str(), api.token.c_str()))
            .setMethod("POST")
            .setOption("timeoutMs", "2500")
            .setOption("caFile", api.caFile)
            .setFormField("server", address)
            .setFormField("port", std::to_string(port))
            .setFormField("username", username)
            .setFormField("password", password)
            .setFormField("shipname", shipname)
            .setFormField("uid", "0")
            .storeResponse()
            .setBodyLimit(maxReplyBytes)
            .perform();
        if (request.getResultCode() == 0 && request.getResponseCode() == 200)
            outcome = registrationReplyResult(request.getResponse());
    }
    result.store(outcome);
    apiWorkerRunning.store(0);
}

void Register::runDirectWorker()
{
    result.store(-3);
    if (holdsSeparator(username) || holdsSeparator(password) || holdsSeparator(shipname)) {
        // A "|" shifted the fields the server reads: for a name "a|b" the
        // server read the name "a", the password "b" and the password in
        // the place of the logon value.
        Log::write("Registration text not sent: a field holds '|'.", Log::ChannelNetwork, Log::LevelError);
        directWorkerRunning.store(0);
        return;
    }
    if (port < 0 || port > 65535) {
        // Cut to 16 bits, such a port connected to another port of the
        // server than the one named.
        directWorkerRunning.store(0);
        return;
    }
    // The connection takes dotted addresses only: a server the launcher
    // counts as local because its address begins with "local" failed to
    // connect and could never be registered on; it is taken as this machine.
    const std::string prefix = address.substr(0, 5);
    const bool local = prefix == "LOCAL" || prefix == "Local" || prefix == "local";
    set_server_port(port);
    set_server_address(local ? "127.0.0.1" : address);
    if (!init_connection()) {
        directWorkerRunning.store(0);
        return;
    }

    const char* format = "#Create?%s|%s|%ld|%s|";
    const long logon = static_cast<std::int32_t>(0);
    out_input_secret(Trellum::format(format, username.c_str(), password.c_str(), logon, shipname.c_str()),
                     Trellum::format(format, username.c_str(), "***", logon, shipname.c_str()));
    start_threads();

    const double started = clockSeconds();
    std::int32_t outcome = -3;
    for (;;) {
        std::vector<Segment>& segments = lock_incoming();
        const bool ended = scanRegistrationAnswers(segments, outcome);
        segments.clear();
        unlock_incoming();
        if (ended)
            break;
        if (clockSeconds() - started > directWaitSeconds) {
            outcome = -4;
            break;
        }
    }
    finish_threads();
    result.store(outcome);
    directWorkerRunning.store(0);
}

std::int32_t registrationReplyResult(const std::string& body)
{
    if (!Trellum::isInt32(body))
        return -2;
    return static_cast<std::int32_t>(std::stol(body));
}

bool scanRegistrationAnswers(const std::vector<Segment>& segments, std::int32_t& result)
{
    for (const Segment& segment : segments) {
        if (segment.type != welcomeSegmentType)
            continue;
        const std::size_t size = std::min(segment.data.size(), static_cast<std::size_t>(std::max(segment.length, 0)));
        const char* bytes = reinterpret_cast<const char*>(segment.data.data());
        const std::string text(bytes, strnlen(bytes, size));
        if (text == endOfAnswers)
            return true;
        for (const DirectAnswer& answer : directAnswers)
            if (text == answer.text)
                result = answer.result;
    }
    return false;
}

std::string registrationStatusText(std::int32_t status)
{
    switch (status) {
    case 0: return "Player successfully created!";
    case 1: return "Invalid server address!";
    case 2: return "Invalid server port!";
    case 3: return "Username to long, he needs to be maximally 14 characters long and must not contain numbers!";
    case 4: return "Invalid username, only letters are allowed!";
    case 5: return "Password to long, it needs to be maximally 10 characters long and must contain numbers!";
    case 6: return "UID to long, it needs to be maximally 19 characters long!";
    case 7: return "Shipname to long, he needs to be maximally 14 characters long!";
    case 8: return "Player does already exist!";
    case 9: return "Player name already taken!";
    case 10: return "Password to short, it needs to be at least 4 characters long and must contain numbers!";
    case 11: return "Invalid username, only letters are allowed!";
    case 12: return "Too few parameters for creation!";
    case 13: return "Username to short, he needs to be at least 4 characters long and must not contain numbers!";
    case 14: return "Shipname to short, he needs to be at least 4 characters long!";
    case 99: return "Unknown server status!";
    case -99: return "Unknown client status!";
    case -4: return "Direct connection timeout!";
    case -3: return "Direct connection error!";
    case -2: return "API error!";
    case -1: return "API connection failed!";
    default: return "Unkown status #" + std::to_string(status) + "!";
    }
}

} // namespace CVAClient
