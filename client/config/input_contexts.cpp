#include "client/config/input_contexts.h"

#include <algorithm>

namespace CVAClient {

namespace {

// Main thread only, like the rest of the input layer.
bool initialised = false;
std::int32_t activeContext = 0;

// Never destroyed: actions that live until the program ends leave the list
// in their destructors, whatever the order in which globals go.
std::vector<InputAction*>& actions()
{
    static auto* list = new std::vector<InputAction*>();
    return *list;
}

} // namespace

void initInputContexts()
{
    if (initialised)
        return;
    activeContext = 2;
    initialised = true;
}

void resetInputContexts()
{
    if (!initialised)
        return;
    initialised = false;
    activeContext = 0;
    actions().clear();
}

void setInputContext(std::int32_t context)
{
    if (initialised)
        activeContext = context;
}

void registerInputAction(InputAction& action) { actions().push_back(&action); }

void unregisterInputAction(const InputAction& action)
{
    auto& list = actions();
    list.erase(std::remove(list.begin(), list.end(), &action), list.end());
}

bool isInputInitialised() { return initialised; }

std::int32_t inputContext() { return initialised ? activeContext : 0; }

const std::vector<InputAction*>& registeredInputActionsForTesting() { return actions(); }

} // namespace CVAClient
