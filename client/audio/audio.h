#pragma once
// The audio manager's life: its objects, their list and its counters.

namespace CVAClient {

class Audio {
public:
    // Whether the manager has been initialised.
    static bool isInitialised();
    // Deletes every audio object and the list and resets the counters;
    // nothing when the manager was never initialised.
    static void shutdown();
};

} // namespace CVAClient
