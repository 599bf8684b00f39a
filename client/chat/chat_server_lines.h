#pragma once
// The server's plain text lines that carry state: away and anonymous mode,
// group invitations and their outcomes, the cargo load, the location, and
// the two listings (psions and maneuvers; ship status values).
//
// chatHandleServerLine reads each incoming server text line before it is
// shown. It returns true for the lines of a listing (header, entries, end
// line), which are not shown; every other line is shown, known or not. The
// first line that is no entry ends a listing. Main thread only.

#include <map>
#include <string>
#include <unordered_map>

namespace CVAClient {

// False for null.
bool chatHandleServerLine(const char* text);

bool chatIsAway();
bool chatIsAnonymous();
// The last psion listing: name (as captured) to "kind|word|number|number|word".
const std::map<std::string, std::string>& psionList();
// The last status listing: key to value, the later value winning.
const std::unordered_map<std::string, std::string>& statusValues();
bool chatPsionListingForTesting();

// Back to the state at start; for tests.
void resetChatServerLinesForTesting();

} // namespace CVAClient
