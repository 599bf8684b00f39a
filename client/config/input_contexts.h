#pragma once
// The input layer's state: whether it is initialised, the active input
// context and the list of registered input actions (which it does not own).
// The actions themselves are in client/config/input_actions.h.

#include <cstdint>
#include <vector>

namespace CVAClient {

class InputAction;

// When not initialised: active context 2, initialised. Otherwise nothing.
void initInputContexts();
// When initialised: not initialised, active context 0, the action list
// emptied. Otherwise nothing, and the list keeps its entries.
void resetInputContexts();
// While initialised the active context takes the value (any value);
// otherwise nothing.
void setInputContext(std::int32_t context);
// Appends an action to the registered actions.
void registerInputAction(InputAction& action);
// Takes every entry of this action out of the registered actions; an action
// calls it when it is destroyed, so the list never names a dead object.
void unregisterInputAction(const InputAction& action);
// The initialised flag.
bool isInputInitialised();
// The active context when initialised, else 0.
std::int32_t inputContext();
// The registered actions, in the order of registration.
const std::vector<InputAction*>& registeredInputActionsForTesting();

} // namespace CVAClient
