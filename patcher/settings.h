#pragma once
// The patcher's settings file "CVAPatcher.ini" in the program folder:
//   [update]
//   token=...     the update API's access token
//   host=...      the update API's host, optionally with ":port"
//   timeout=60    seconds for connecting, for a text request and for a
//                 download that stalls
// The patcher only reads it, once per run.

#include <string>

namespace patcher {

// Reads the file into state().settings. A missing file, section or key gives
// the default. A value that cannot be used (an empty token or host, a host
// with characters a host name cannot hold, a time-out that is not a whole
// number from 1 to 86400) gives the default and a Warning record. The token's
// value never reaches a record. Only a regular file of at most 64 KiB is read,
// opened without waiting; anything else in its place (a FIFO, a socket, a
// folder, a link to a device, a larger file) gives every default and the
// yellow line, logged as a Warning, "CVAPatcher.ini " + the reason + ", using
// the defaults!".
void loadSettings();

// The text with every occurrence of the token replaced by "***", for any
// text that must be shown or logged and might carry a URL.
std::string redactToken(const std::string& text);

} // namespace patcher
