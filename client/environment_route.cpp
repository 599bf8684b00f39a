#include "client/environment.h"

#include <utility>

namespace CVAClient {

std::vector<std::string> commandLineArguments;
std::atomic<bool> startupRouteRunning{false};

namespace {

std::function<void()>& routeObserver()
{
    static std::function<void()> observer;
    return observer;
}

} // namespace

// The route dialog, the address command and the launcher stage are not built
// yet: the route only marks its run.
void runStartupRoute()
{
    startupRouteRunning = true;
    if (routeObserver())
        routeObserver()();
    startupRouteRunning = false;
}

bool isStartupRouteRunning() { return startupRouteRunning.load(); }

void setStartupRouteObserver(std::function<void()> observer) { routeObserver() = std::move(observer); }

} // namespace CVAClient
