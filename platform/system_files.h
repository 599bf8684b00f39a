#pragma once
// The folder below which the system's /proc and /sys are read by the WMI
// provider and the counters. It is "/" unless a test points it at a fixture.

#include <string>
#include <string_view>

namespace platform {

// Sets the root folder ("" or "/" restores the real one). Thread-safe.
void setSystemRoot(std::string folder);
std::string systemRoot();

// An absolute system path ("/proc/meminfo") below the current root.
std::string systemPath(std::string_view absolutePath);

// Reads a small text file whole (at most maxBytes; longer files fail).
// False when it cannot be read.
bool readSystemFile(const std::string& path, std::string& out, std::size_t maxBytes = 4 * 1024 * 1024);

} // namespace platform
