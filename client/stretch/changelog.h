#pragma once
// The client's and the game server's change histories, and whether the
// running version is new to this installation.

#include <string>

namespace CVAClient {

// The client's history from "Changelog.xml" in the program folder, as
// indented lines ("+ Patch: 1.2", "  + Client: 0.5.35", "    - Fixed chat",
// an empty line after each patch). Empty when the file cannot be read or
// parsed or has no "patches" root.
std::string buildClientChangelog();

// The server's history from the game web API: the body of a 200 reply, at
// most 1 MiB of it; otherwise "??? (HTTP Response Code: <status>)", the
// status 0 when no reply came within the two-second limits.
std::string fetchServerChangelog();

// True, storing the number into client.lastVersion, when the installed
// update number differs from the one stored there (-1, no readable version
// file, included); false when they are the same or the client's version is
// not recorded yet.
bool isNewClientVersion();

} // namespace CVAClient
