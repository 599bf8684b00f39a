/*
 * Carries a registration request to its outcome and turns that outcome into words. The object's
 * public fields are the request; run passes the whole object to one runner shared by the process
 * and keeps the answer in result. That number is what registrationStatusText expects, so a caller
 * runs first and translates afterwards.
 */
#include "client/account_register.h"

#include <utility>

namespace CVAClient {
namespace {

Register::Runner& runner()
{
    // Built on the first call, so a runner can be installed even while other files' globals are
    // still being initialised.
    static Register::Runner installed;
    return installed;
}

} // namespace

void Register::setRunner(Runner replacement) { runner() = std::move(replacement); }

std::int32_t Register::run()
{
    // An object that has run before gives back its earlier outcome here, not -99, since result is
    // left as it stands.
    if (mode != 1 && mode != 2)
        return result;
    // Calling an empty std::function would throw std::bad_function_call.
    if (runner())
        result = runner()(*this);
    return result;
}

std::string registrationStatusText(std::int32_t status)
{
    switch (status) {
    case 0: return "Player successfully created!";
    case 1: return "Invalid server address!";
    case 2: return "Invalid server port!";
    case 3: return "Username to long, he needs to be maximally 14 characters long and must not contain numbers!";
    case 4: return "Invalid username, only letters are allowed!";
    case 5: return "Password to long, it needs to be maximally 10 characters long and must contain numbers!";
    case 6: return "UID to long, it needs to be maximally 19 characters long!";
    case 7: return "Shipname to long, he needs to be maximally 14 characters long!";
    case 8: return "Player does already exist!";
    case 9: return "Player name already taken!";
    case 10: return "Password to short, it needs to be at least 4 characters long and must contain numbers!";
    case 11: return "Invalid username, only letters are allowed!";
    case 12: return "Too few parameters for creation!";
    case 13: return "Username to short, he needs to be at least 4 characters long and must not contain numbers!";
    case 14: return "Shipname to short, he needs to be at least 4 characters long!";
    case 99: return "Unknown server status!";
    case -99: return "Unknown client status!";
    case -4: return "Direct connection timeout!";
    case -3: return "Direct connection error!";
    case -2: return "API error!";
    case -1: return "API connection failed!";
    // Gaps between the listed codes land here too: 15 gives "Unkown status #15!".
    default: return "Unkown status #" + std::to_string(status) + "!";
    }
}

} // namespace CVAClient
