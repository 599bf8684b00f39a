// The launcher's members that read the settings: the server-status request
// and the stored characters.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/runtime/launcher.h"
#include "client/runtime/services.h"
#include "trellum/http.h"
#include "trellum/text.h"

namespace CVAClient {

namespace {

// A status list is a few lines per server; a reply this long is no list.
constexpr std::int64_t maxStatusReplyBytes = 1048576;

} // namespace

Launcher::ServerRequest Launcher::serverRequest()
{
    const Services::WebApi& api = Services::webApi();
    ServerRequest request;
    request.url = api.url + "?get=status&token=" + api.token;
    request.developmentServer = Settings::development::server.get();
    request.developmentPort = static_cast<std::int32_t>(Settings::development::port.get());
    return request;
}

const Launcher::ServerList& Launcher::requestServers(bool force) { return requestServers(force, serverRequest()); }

const Launcher::ServerList& Launcher::requestServers(bool force, const ServerRequest& request)
{
    if (!servers_.empty() && !force)
        return servers_;
    servers_.clear();
    HttpRequest http;
    http.setUrl(request.url)
        .setOptions(requestOptions_)
        .storeResponse()
        .setBodyLimit(maxStatusReplyBytes)
        .perform();
    const bool answered = http.getResultCode() == 0 && http.getResponseCode() == 200;
    const std::string reply = answered ? http.getResponse() : std::string();
    if (Trellum::split(reply, "\n").empty())
        servers_ = fixedServerList();
    else
        servers_ = parseServerList(reply, request);
    return servers_;
}

std::vector<std::string> Launcher::storedCharacterNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Configurator::charactersWithPassword())
        names.push_back(entry.first);
    return names;
}

std::string Launcher::capitalizeName(const std::string& name) { return Trellum::capitalize(Trellum::toLower(name)); }

} // namespace CVAClient
