#pragma once
// The exit routine's pending-action flags: what the client does when it
// leaves. Any code may set one; the exit routine reads them once, at exit.

#include <atomic>

// Restart the client with the rights the data-folder preparation needs. Set
// and cleared by needsElevation. Nothing is ever elevated on this platform,
// so the exit routine takes its "elevation refused" path when it is set.
inline std::atomic<bool> restartElevatedPending{false};

// Hand over to the patcher or to the update program at exit: the client was
// found outdated.
inline std::atomic<bool> updatePending{false};

// Shut the client down.
inline std::atomic<bool> exitPending{false};
