#pragma once
// The input layer's state: whether it is initialised, the active input
// context and the list of registered input actions (which it does not own).

#include <cstdint>
#include <vector>

namespace CVAClient {

class InputAction;

// When not initialised: active context 2, initialised. Otherwise nothing.
void initInputContexts();
// When initialised: not initialised, active context 0, the action list
// emptied. Otherwise nothing, and the list keeps its entries.
void resetInputContexts();
// Appends an action to the registered actions.
void registerInputAction(InputAction& action);
// The initialised flag.
bool isInputInitialised();
// The active context when initialised, else 0.
std::int32_t inputContext();
// The registered actions, in the order of registration.
const std::vector<InputAction*>& registeredInputActions();

} // namespace CVAClient
