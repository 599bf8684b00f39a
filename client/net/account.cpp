/*
 * Logs in to the account web service and keeps what a password login returns. Both login flows
 * show a dialog, run a game tick so it is drawn, send one blocking request through apiRequest and
 * check the reply before using its contents. loginWithPassword replaces info, characters and
 * servers, which the lookups then search. loginWithToken leaves those records alone and hands its
 * single character to connectWithCharacter. The module state has no lock, so calls must stay on
 * the main thread.
 */
#include "client/net/account.h"

#include "client/config/configurator.h"
#include "client/config/hosts.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/format.h"
#include "trellum/http.h"
#include "trellum/json.h"
#include "trellum/text.h"

#include <limits>
#include <optional>

namespace CVAClient {

namespace {

// --- Module state (main thread) --------------------------------------------------------

AccountInfo info;
std::vector<AccountCharacter> characters;
std::vector<AccountServer> servers;
// Set by a successful password login and not cleared by a later refused one, just as the old lists
// stay in place.
bool loggedIn = false;
std::string serviceBase = std::string("https://") + Hosts::webApiHost;

// The pointer is never null: it starts with the default interface, and setAccountLoginInterface
// swaps null for a new default. The login flows rely on this and dereference it unchecked.
std::unique_ptr<AccountLoginInterface>& loginInterface()
{
    static std::unique_ptr<AccountLoginInterface> ui = std::make_unique<AccountLoginInterface>();
    return ui;
}

// --- Numbers ------------------------------------------------------------------------------
// Read from the JSON number's text without exceptions: the leading decimal
// digits (a sign, or no digit, does not parse); a value beyond max does not
// parse.

std::optional<std::uint64_t> parseUnsigned(const std::string& text, std::uint64_t max)
{
    // The first character must be a digit, but the loop below stops quietly at a later non-digit:
    // "12.5" gives 12, while "-1" and "" give nothing.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value cannot wrap. With max 65535 and "65536", value is
        // 6553 at the last digit 6, and (65535 - 6) / 10 is 6552, so the text is refused; for
        // "65535" the bound is 6553 and it passes.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::uint64_t> readU64(const Trellum::JsonObject& object, const char* key)
{
    return parseUnsigned(object.getNumber(key).toString(), std::numeric_limits<std::uint64_t>::max());
}

// A count that does not parse, or is beyond 32 bits, becomes 0, so the list it belongs to reads as
// empty.
std::uint32_t readCount(const Trellum::JsonObject& object)
{
    return static_cast<std::uint32_t>(
        parseUnsigned(object.getNumber("count").toString(), std::numeric_limits<std::uint32_t>::max()).value_or(0));
}

// A port: any unsigned decimal, cut to 16 bits.
std::optional<std::uint16_t> readPort(const Trellum::JsonObject& object)
{
    const std::optional<std::uint64_t> value = readU64(object, "port");
    if (!value)
        return std::nullopt;
    // Keeps the low 16 bits instead of refusing a large number: 65616 becomes 80.
    // findAccountServerByText is stricter and refuses such a port.
    return static_cast<std::uint16_t>(*value & 0xFFFF);
}

// The reply's status as a signed number; 0 when missing or not a number.
std::int64_t readStatus(const Trellum::JsonObject& reply)
{
    std::string text = reply.getNumber("status").toString();
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    // The sign was cut off above because parseUnsigned refuses it; "-5" is parsed as 5 and negated
    // below. A magnitude beyond the signed 32-bit maximum gives 0.
    const std::optional<std::uint64_t> value = parseUnsigned(text, std::numeric_limits<std::int32_t>::max());
    if (!value)
        return 0;
    return negative ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
}

// Checks only that the keys are present, not the types of their values; the numeric readers do
// their own checking.
bool hasAll(const Trellum::JsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!object.has(key))
            return false;
    }
    return true;
}

// The result has exactly kAccountActionCount texts whatever the array's length: 12 given actions
// leave 18 empty texts at the end, and entries past the thirtieth are dropped.
std::vector<std::string> readActions(const Trellum::JsonArray& array)
{
    std::vector<std::string> actions(kAccountActionCount);
    const std::size_t count = std::min(array.values.size(), kAccountActionCount);
    for (std::size_t i = 0; i < count; ++i)
        actions[i] = array.getString(static_cast<std::uint32_t>(i));
    return actions;
}

std::string apiErrorText(const Trellum::JsonObject& reply)
{
    return "API Error #" + std::to_string(readStatus(reply)) + ": '" + reply.getString("error") + "'";
}

// The elements of a list member (count and data), at most count of them.
template <typename Record, typename Read>
std::vector<Record> readList(const Trellum::JsonObject& list, Read read)
{
    std::vector<Record> records;
    const Trellum::JsonArray data = list.getArray("data");
    // Takes the smaller of the stated count and the real length, so a count of 5 with 3 elements
    // in data reads 3 and never indexes past the end.
    const std::size_t count = std::min<std::size_t>(readCount(list), data.values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A refused element is left out without a gap, so a record's index can differ from its
        // index in the reply.
        if (std::optional<Record> record = read(data.getObject(static_cast<std::uint32_t>(i))))
            records.push_back(std::move(*record));
    }
    return records;
}

std::optional<AccountCharacter> readCharacter(const Trellum::JsonObject& element)
{
    // Unlike isValidLoginReply, which looks only at the first element, this runs for each element
    // read, so a bad later one costs just that character and not the login.
    if (!hasAll(element, {"actions", "character", "id", "password", "server_id"}))
        return std::nullopt;
    const std::optional<std::uint64_t> id = readU64(element, "id");
    const std::optional<std::uint64_t> serverId = readU64(element, "server_id");
    if (!id || !serverId)
        return std::nullopt;
    return AccountCharacter(readActions(element.getArray("actions")), element.getString("character"), *id,
                            element.getString("password"), *serverId);
}

std::optional<AccountServer> readServer(const Trellum::JsonObject& element)
{
    if (!hasAll(element, {"address", "id", "name", "port"}))
        return std::nullopt;
    const std::optional<std::uint64_t> id = readU64(element, "id");
    const std::optional<std::uint16_t> port = readPort(element);
    if (!id || !port)
        return std::nullopt;
    return AccountServer{element.getString("address"), *id, element.getString("name"), *port};
}

} // namespace

// --- Records --------------------------------------------------------------------------------

AccountCharacter::AccountCharacter(const std::vector<std::string>& actionList, std::string characterName,
                                   std::uint64_t characterId, std::string characterPassword, std::uint64_t serverId)
    : character(std::move(characterName)), id(characterId), password(std::move(characterPassword)),
      server_id(serverId)
{
    const std::size_t count = std::min(actionList.size(), kAccountActionCount);
    // Copying into actions is in bounds because its default member initializer has already made
    // kAccountActionCount empty texts; texts not overwritten stay empty.
    std::copy(actionList.begin(), actionList.begin() + static_cast<std::ptrdiff_t>(count), actions.begin());
}

void AccountLoginInterface::runGameTick()
{
    // Passes zero elapsed time: the tick is run for its drawing and event work around a blocking
    // request, not to advance time.
    updateGame(0.0f);
}

void setAccountLoginInterface(std::unique_ptr<AccountLoginInterface> ui)
{
    // The previous interface is destroyed here. The login flows hold a reference to it across
    // their ticks, so it must not be replaced while a login is running.
    loginInterface() = ui ? std::move(ui) : std::make_unique<AccountLoginInterface>();
}

// --- Requests -------------------------------------------------------------------------------

void setAccountServiceBaseForTesting(const std::string& base)
{
    serviceBase = base;
}

Trellum::JsonObject apiRequest(const std::string& method, const std::string& endpoint,
                               const std::map<std::string, std::string>& fields)
{
    HttpRequest request;
    request.setOption("sslVerifyPeer", "true");
    request.setOption("caFile", Services::webApi().caFile);
    request.setOption("timeoutMs", std::to_string(kAccountRequestTimeoutMs));
    request.setMethod(method);
    request.setFormFields(HttpRequest::Map(fields.begin(), fields.end()));
    request.storeResponse();
    // Must be set before perform, like the other options, so that it bounds the body while it is
    // being received.
    request.setBodyLimit(kAccountReplyLimitBytes);
    request.setUrl(serviceBase + "/api/v" + std::to_string(kAccountApiVersion) + "/client/" + endpoint);
    request.perform();
    // Checked before the body is used, so a cut-off reply is never parsed.
    if (request.bodyLimitExceeded()) {
        Log::write(Trellum::format("Account service reply over %d bytes refused!",
                                   static_cast<int>(kAccountReplyLimitBytes)),
                   Log::ChannelClient, Log::LevelWarning);
        return {};
    }
    const std::string body = request.getResponse();
    // Even leading white space fails this test. The empty object returned here is then refused by
    // isValidApiReply, so callers need no separate path for a failed transfer.
    if (body.empty() || body[0] != '{')
        return {};
    Trellum::JsonValue value = Trellum::jsonParse(body);
    if (value.type() != Trellum::JsonType::Object)
        return {};
    // value is a local that is not used again, so its object is moved out instead of copied.
    return std::move(value).object();
}

Trellum::JsonObject requestLogin(const std::string& username, const std::string& password)
{
    return apiRequest("POST", "auth/login", {{"password", password}, {"username", username}});
}

Trellum::JsonObject requestTokenLogin(const std::string& token)
{
    return apiRequest("POST", "auth/token", {{"token", token}});
}

bool isValidApiReply(const Trellum::JsonObject& reply, std::uint32_t version, const std::string& endpoint)
{
    if (reply.members.empty() || version != kAccountApiVersion)
        return false;
    if (!hasAll(reply, {"endpoint", "error", "payload", "runtime", "status", "version"}))
        return false;
    // The reply must name the endpoint that was asked, so a token reply cannot pass as a password
    // login reply.
    if (reply.getString("endpoint") != "/api/v" + std::to_string(version) + "/client/" + endpoint)
        return false;
    // Compares optionals: a version that does not parse is empty and so never equals the expected
    // number.
    return parseUnsigned(reply.getNumber("version").toString(), std::numeric_limits<std::uint32_t>::max())
        == std::optional<std::uint64_t>(kAccountApiVersion);
}

bool isValidLoginReply(const Trellum::JsonObject& reply)
{
    // The status is tested here and not in isValidApiReply. A well-formed error reply is refused,
    // and apiErrorText can still show its status and error.
    if (!isValidApiReply(reply, kAccountApiVersion, "auth/login") || readStatus(reply) != 200)
        return false;
    const Trellum::JsonObject payload = reply.getObject("payload");
    if (payload.members.empty() || !hasAll(payload, {"account", "characters", "servers"}))
        return false;
    const Trellum::JsonObject account = payload.getObject("account");
    // Exactly four members with all four names present means no other member is accepted; the
    // server list below allows extra members.
    if (account.members.size() != 4 || !hasAll(account, {"account", "email", "id", "registered"}))
        return false;
    const Trellum::JsonObject characterList = payload.getObject("characters");
    if (characterList.members.size() != 2 || !hasAll(characterList, {"count", "data"}))
        return false;
    // An account without characters is valid, so the first element is inspected only when the
    // count is above 0.
    if (readCount(characterList) > 0) {
        const Trellum::JsonObject first = characterList.getArray("data").getObject(0);
        if (first.members.size() != 5 || !hasAll(first, {"actions", "character", "id", "password", "server_id"})
            || first.getArray("actions").values.size() != kAccountActionCount)
            return false;
    }
    const Trellum::JsonObject serverList = payload.getObject("servers");
    if (serverList.members.size() < 2 || !hasAll(serverList, {"count", "data"}))
        return false;
    if (readCount(serverList) > 0) {
        const Trellum::JsonObject first = serverList.getArray("data").getObject(0);
        if (first.members.size() != 4 || !hasAll(first, {"address", "id", "name", "port"}))
            return false;
    }
    return true;
}

bool isValidTokenReply(const Trellum::JsonObject& reply)
{
    if (!isValidApiReply(reply, kAccountApiVersion, "auth/token") || readStatus(reply) != 200)
        return false;
    const Trellum::JsonObject payload = reply.getObject("payload");
    // Only presence is checked here; loginWithToken tests separately that the port is a number.
    return !payload.members.empty() && hasAll(payload, {"address", "character", "password", "port"});
}

void readLoginReply(const Trellum::JsonObject& reply, AccountInfo& account, std::vector<AccountCharacter>& characterList,
                    std::vector<AccountServer>& serverList)
{
    const Trellum::JsonObject payload = reply.getObject("payload");
    const Trellum::JsonObject fields = payload.getObject("account");
    // An id or registered value that does not parse becomes 0 and does not refuse the login.
    account = AccountInfo{fields.getString("account"), fields.getString("email"), readU64(fields, "id").value_or(0),
                          readU64(fields, "registered").value_or(0)};
    characterList = readList<AccountCharacter>(payload.getObject("characters"), readCharacter);
    serverList = readList<AccountServer>(payload.getObject("servers"), readServer);
}

// --- Login flows ----------------------------------------------------------------------------

bool loginWithPassword(const std::string& username, const std::string& password)
{
    AccountLoginInterface& ui = *loginInterface();
    ui.hideAccountWindow();
    const int dialog = ui.showDialog("Login", "Authentication with username and password...", 2, 5, true);
    // The request below blocks this thread, so the dialog needs its tick first.
    ui.runGameTick();

    const Trellum::JsonObject reply = requestLogin(username, password);
    if (!isValidLoginReply(reply)) {
        ui.closeDialog(dialog);
        ui.showMessage(apiErrorText(reply), "Error");
        ui.showAccountWindow();
        ui.runGameTick();
        return false;
    }
    // The reply is read into locals and moved over the module state only when complete, so the old
    // and new accounts are never mixed.
    AccountInfo newInfo;
    std::vector<AccountCharacter> newCharacters;
    std::vector<AccountServer> newServers;
    readLoginReply(reply, newInfo, newCharacters, newServers);
    info = std::move(newInfo);
    characters = std::move(newCharacters);
    servers = std::move(newServers);
    loggedIn = true;

    ui.closeDialog(dialog);
    ui.showAccountWindow();
    // An open modal window keeps the focus; the account window is then shown without taking it.
    if (!ui.isModalWindowOpen())
        ui.focusAccountWindow();
    ui.runGameTick();
    return true;
}

void loginWithToken(const std::string& token)
{
    AccountLoginInterface& ui = *loginInterface();
    const int dialog = ui.showDialog("Login", "Authentication with token...", 2, 5, false);
    ui.runGameTick();
    // Checked before any request, so a token of the wrong length is never sent.
    if (token.size() != 128) {
        fatalError("Invalid custom scheme URI token", kAccountSource, false);
        return;
    }
    const Trellum::JsonObject reply = requestTokenLogin(token);
    const Trellum::JsonObject payload = reply.getObject("payload");
    // Read before the reply is validated, which is harmless because the value is used only after
    // both checks pass.
    const std::optional<std::uint16_t> port = readPort(payload);
    if (!isValidTokenReply(reply) || !port) {
        fatalError(apiErrorText(reply), kAccountSource, false);
        return;
    }
    // actions is optional in a token reply. Without it the list stays empty, whereas readActions
    // would give 30 empty texts.
    std::vector<std::string> actions;
    if (payload.has("actions"))
        actions = readActions(payload.getArray("actions"));
    connectWithCharacter(*port, actions, payload.getString("address"), payload.getString("character"),
                         payload.getString("password"));
    ui.closeDialog(dialog);
    ui.runGameTick();
}

void connectWithCharacter(std::uint16_t port, const std::vector<std::string>& actions, const std::string& address,
                          const std::string& character, const std::string& password)
{
    Configurator::setActionSlotNames(actions);
    // The password comes before the character name here, the reverse of this function's own
    // parameters. Both are strings, so the compiler would not notice a swap.
    setLogonCredentials(0, port, address, password, character);
}

// --- Lookups and records ----------------------------------------------------------------------

AccountServer findAccountServerByText(const std::string& text)
{
    const std::vector<std::string> pieces = Trellum::split(text, ":");
    // An address that itself contains colons splits into more pieces and finds nothing.
    if (pieces.size() != 2)
        return {};
    // The window writes the port in decimal: a text that does not fit 16
    // bits names no server.
    const std::optional<std::uint64_t> port = parseUnsigned(pieces[1], std::numeric_limits<std::uint16_t>::max());
    if (!port)
        return {};
    return findAccountServer(pieces[0], static_cast<std::uint16_t>(*port));
}

AccountServer findAccountServer(const std::string& address, std::uint16_t port)
{
    // The address must match character for character. The first match wins and is returned as a
    // copy; no match gives a default server with id 0 and port 0.
    for (const AccountServer& server : servers) {
        if (server.address == address && server.port == port)
            return server;
    }
    return {};
}

AccountCharacter findAccountCharacter(std::uint64_t serverId, const std::string& name)
{
    for (const AccountCharacter& character : characters) {
        // Names are compared only within one server, so equal names on two servers stay distinct.
        if (character.server_id == serverId && character.character == name)
            return character;
    }
    return {};
}

AccountInfo accountInfoForTesting()
{
    return info;
}

// Returns a copy, so the caller's list stays valid when a later login replaces the module's own.
std::vector<AccountCharacter> accountCharacters()
{
    return characters;
}

std::vector<AccountServer> accountServers()
{
    return servers;
}

bool isAccountLoggedInForTesting()
{
    return loggedIn;
}

// Leaves the service address and the installed login interface as they are; a test that changed
// them must restore them itself.
void resetAccountForTesting()
{
    info = {};
    characters.clear();
    servers.clear();
    loggedIn = false;
}

// info is not touched, so it keeps whatever an earlier login or reset left there.
void setAccountListsForTesting(std::vector<AccountCharacter> characterList, std::vector<AccountServer> serverList)
{
    characters = std::move(characterList);
    servers = std::move(serverList);
    loggedIn = true;
}

} // namespace CVAClient
