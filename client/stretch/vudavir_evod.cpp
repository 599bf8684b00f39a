#include "client/stretch/vudavir_evod.h"

#include "client/parsefile.h"
#include "client/runtime/fatal_error.h"

std::string logonServerAddress = "Local";
std::int32_t logonPort = 4000;
std::int32_t logonNumber = 0;
std::string logonPassword;

void setLogonCredentials(std::int32_t logonValue, std::int32_t port, const std::string& address,
                         const std::string& password, const std::string& user)
{
    static const char source[] = "Client\\trunk\\environment";
    if (user.empty()) {
        CVAClient::fatalError("user is empty", source, true);
        return;
    }
    if (password.empty()) {
        CVAClient::fatalError("Password is empty", source, true);
        return;
    }
    logonNumber = logonValue;
    logonPort = port;
    logonServerAddress = address;
    logonPassword = password;
    logonUserName = user;
}
