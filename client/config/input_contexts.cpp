#include "client/config/input_contexts.h"

namespace CVAClient {

namespace {

// Main thread only, like the rest of the input layer.
bool initialised = false;
std::int32_t activeContext = 0;
std::vector<InputAction*> actions;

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
    actions.clear();
}

void registerInputAction(InputAction& action) { actions.push_back(&action); }

bool isInputInitialised() { return initialised; }

std::int32_t inputContext() { return initialised ? activeContext : 0; }

const std::vector<InputAction*>& registeredInputActions() { return actions; }

} // namespace CVAClient
