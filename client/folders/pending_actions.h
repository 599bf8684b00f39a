#pragma once
// The exit routine's pending-action flags: what the client does when it
// leaves. Any code, on any thread, may set one and then call exitClient
// (client/environment.h); the exit routine acts on them on the main thread.
// All are false at start.

#include <atomic>
#include <string>

// Restart the client with the rights the data-folder preparation needs. Set
// and cleared by needsElevation. Nothing is ever elevated on this platform,
// so the exit routine takes its "elevation refused" path when it is set.
inline std::atomic<bool> restartElevatedPending{false};
// Restart the client normally (the fatal-error box's Retry, the restart
// command).
inline std::atomic<bool> restartPending{false};
// Hand over to the patcher, or to the update program when no patcher was
// found, and leave.
inline std::atomic<bool> updatePending{false};
// The patcher program was found at start-up.
inline std::atomic<bool> patcherFound{false};
// Shut the client down.
inline std::atomic<bool> exitPending{false};

// The lost connection the client leaves with, when the game server went
// away in game and the player has not gone on since (a new logon accepted,
// or the launcher): the exit routine says it on standard error and ends with
// lostConnectionExitCode. "" otherwise. Main thread only.
inline std::string connectionLostReason;
inline constexpr int lostConnectionExitCode = 2;
// The exit code of a client whose settings could not be saved at its exit
// (a full disk): the exit routine names the file and the reason on standard
// error. A lost connection's code takes precedence.
inline constexpr int unsavedSettingsExitCode = 3;
// The exit code of a client that ends because its program folder cannot be
// written even when it runs as root (a read-only mount): the elevated
// restart's refusal names the folder on standard error.
inline constexpr int permissionFailureExitCode = 4;
