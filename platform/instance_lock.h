#pragma once
// The single-instance guard: an exclusive flock on a lock file named after
// the guard's name. The kernel drops the lock when the holding process dies,
// so a crash leaves no stale guard, and the descriptor is close-on-exec, so
// neither started children nor a program that replaces itself by exec
// inherit it.

#include <string>

namespace platform {

// Where the lock file of name lies: $XDG_RUNTIME_DIR/<name>.lock when that
// variable names a writable folder, else /tmp/<name>-<uid>.lock (one per
// user, so users never block each other). Every "/" and "\" of the name
// becomes "_", so the file always lies directly in that folder.
std::string instanceLockPath(const std::string& name);

// Takes the lock of name without waiting and keeps it until the process
// ends. True only when this call got it: false when anybody holds it (this
// process included, so a second call gives false), when the lock file cannot
// be opened (a name too long for a file name, a NUL byte, no access) or when
// it is not a regular file. The lock file is never deleted.
bool takeInstanceLock(const std::string& name);

} // namespace platform
