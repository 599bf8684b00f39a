#pragma once
// Writing a whole buffer to a file descriptor: write() is repeated until
// every byte is out, and a call cut short by a signal is simply made again.

#include <string_view>

namespace platform {

// True when every byte was written; false, with errno set, at the first
// failed write. What came before the failure stays written.
bool writeAll(int fd, std::string_view content);

} // namespace platform
