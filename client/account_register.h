#pragma once
// A new character's registration from the launcher: the request's fields
// and the texts of its outcomes. The request goes to the game's web API
// (mode 1) or straight to a game server on this machine (mode 2); until
// those workers are built here, run hands the request to the installed
// runner and otherwise leaves the client status -99.
//
// The password is never logged or shown.

#include <cstdint>
#include <functional>
#include <string>

namespace CVAClient {


class Register {
public:
    Register() = default;
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;
    virtual ~Register() = default;

    // Blocks until the outcome is known and returns it (also kept in
    // result). Any mode but 1 and 2 returns at once.
    std::int32_t run();

    std::int32_t mode = 0;
    std::string password;
    // The server the character is made on: its address and port.
    std::string address;
    std::int32_t port = 0;
    std::string shipname = "UNKNOWN";
    std::int32_t result = -99;
    std::string username;

    // Test seam: answers run in place of the workers. An empty function
    // restores them.
    using Runner = std::function<std::int32_t(const Register&)>;
    static void setRunner(Runner runner);
};

// "Player successfully created!" for 0, ... "Unkown status #<code>!" for a
// code without a text of its own.
std::string registrationStatusText(std::int32_t status);

} // namespace CVAClient
