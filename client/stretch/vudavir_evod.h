#pragma once
// Program main and the connection loop.

#include <cstdint>
#include <string>

// --- Process-wide state (main thread) -----------------------------------------

// Where the client stands: 2 starting, 3 connection start, 4 running,
// 5 quitting; every loop ends when it sees 5.
inline std::int32_t clientState = 2;

// Set while the loading screen shows (start-up and each connection attempt);
// entering an area clears it.
inline std::int32_t splash_screen = 1;
// The text the loading screen shows under the splash.
inline std::string loadingStatusText;

// --- Logon fields ---------------------------------------------------------------
// Stand-in until program main's start-up is built. The user name is
// logonUserName of client/parsefile.h.

// The game server's address ("Local" and its like mean this machine).
extern std::string logonServerAddress;
extern std::int32_t logonPort;
// The numeric field of the logon text.
extern std::int32_t logonNumber;
extern std::string logonPassword;

// Stores the logon fields for the next logon. An empty user name is the fatal
// error "user is empty", an empty password "Password is empty" (both with
// retry); the fields then keep their values.
void setLogonCredentials(std::int32_t logonValue, std::int32_t port, const std::string& address,
                         const std::string& password, const std::string& user);
