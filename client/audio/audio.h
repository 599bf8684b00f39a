#pragma once
// The audio manager's life: its objects, their list and its counters.

namespace CVAClient {

class Audio {
public:
    // Initialises the manager (start-up form: no objects yet).
    static void initialize();
    // Whether the manager has been initialised.
    static bool isInitialised();
    // Deletes every audio object and the list and resets the counters;
    // nothing when the manager was never initialised.
    static void shutdown();
};

// The audio test environments: each reports itself and ends the process.
void runMpg123Test();
void runSynthTest();

} // namespace CVAClient
