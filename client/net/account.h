#pragma once
// The account service: login with user name and password (the account, its
// characters with their game passwords, and the servers) or with a
// 128-character login token (one character's address, port, name and
// password), the three records the replies fill and the lookups the account
// window uses.
//
// Every request runs on the main thread and blocks it until the service
// answers or the time-out passes; the login flows run one game tick before
// and after so that their dialog stays drawn. The account window, the
// dialogs, the message box and the game tick are reached through one
// replaceable interface (AccountLoginInterface).
//
// Passwords and tokens are never logged or shown.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Trellum {
class JsonObject;
}

namespace CVAClient {

// The fatal-error source name of this module.
inline constexpr const char* kAccountSource = "Client\\trunk\\account";
// The API version the client speaks.
inline constexpr std::uint32_t kAccountApiVersion = 1;
// Every account request ends after this many milliseconds (a failed transfer).
// The request blocks the main thread: without an end, a service that never
// answered froze the client for good behind its "Login" dialog.
inline constexpr std::uint32_t kAccountRequestTimeoutMs = 15000;
// The most bytes of a reply body; a longer reply is no reply (logged at
// Warning). Without a bound, whatever answered at the service's address
// could make the client hold a body of any size in memory.
inline constexpr std::int64_t kAccountReplyLimitBytes = 1024 * 1024;
// The number of quick-slot action texts a character has.
inline constexpr std::size_t kAccountActionCount = 30;

struct AccountInfo {
    std::string account;
    std::string email;
    std::uint64_t id = 0;
    std::uint64_t registered = 0;
};

struct AccountCharacter {
    // Always exactly kAccountActionCount texts.
    std::vector<std::string> actions = std::vector<std::string>(kAccountActionCount);
    std::string character;
    std::uint64_t id = 0;
    std::string password;
    std::uint64_t server_id = 0;

    AccountCharacter() = default;
    // Takes the first 30 actions and fills missing ones with empty texts.
    AccountCharacter(const std::vector<std::string>& actions, std::string character, std::uint64_t id,
                     std::string password, std::uint64_t serverId);
};

struct AccountServer {
    std::string address;
    std::uint64_t id = 0;
    std::string name;
    std::uint16_t port = 0;
};

// --- What the login flows show ----------------------------------------------------

// The windows, dialogs and the game tick the login flows use. The default
// does nothing visible and runs updateGame for a tick; the account window
// installs its own, tests a recorder.
class AccountLoginInterface {
public:
    virtual ~AccountLoginInterface() = default;
    virtual void hideAccountWindow() {}
    virtual void showAccountWindow() {}
    virtual void focusAccountWindow() {}
    virtual bool isModalWindowOpen() { return false; }
    // Shows a separate dialog (type 2 "Info", button set 5 "Wait"), owned by
    // the account window when ownedByAccountWindow; a handle for closeDialog.
    virtual int showDialog(const std::string& /*title*/, const std::string& /*text*/, int /*type*/,
                           int /*buttons*/, bool /*ownedByAccountWindow*/)
    {
        return 0;
    }
    virtual void closeDialog(int /*dialog*/) {}
    // The program-wide message box.
    virtual void showMessage(const std::string& /*text*/, const std::string& /*title*/) {}
    virtual void runGameTick();
};

// Installs the interface (null restores the default).
void setAccountLoginInterface(std::unique_ptr<AccountLoginInterface> ui);

// --- Requests ----------------------------------------------------------------------

// "https://" + the build's web API host. Tests point it elsewhere.
void setAccountServiceBaseForTesting(const std::string& base);

// POSTs (or GETs) the form fields to "<base>/api/v1/client/<endpoint>" and
// gives the reply when its body begins with "{" and parses as a JSON object;
// an empty object otherwise (a failed transfer included). The HTTP status is
// not looked at.
Trellum::JsonObject apiRequest(const std::string& method, const std::string& endpoint,
                               const std::map<std::string, std::string>& fields);
Trellum::JsonObject requestLogin(const std::string& username, const std::string& password);
Trellum::JsonObject requestTokenLogin(const std::string& token);

bool isValidApiReply(const Trellum::JsonObject& reply, std::uint32_t version, const std::string& endpoint);
bool isValidLoginReply(const Trellum::JsonObject& reply);
bool isValidTokenReply(const Trellum::JsonObject& reply);

// Reads a login reply that isValidLoginReply accepted into the three
// records: list elements without all their members, or whose numbers do not
// parse, are skipped; at most count elements are read.
void readLoginReply(const Trellum::JsonObject& reply, AccountInfo& info, std::vector<AccountCharacter>& characters,
                    std::vector<AccountServer>& servers);

// --- Login flows -------------------------------------------------------------------

// Logs in; on success the account, character and server lists are replaced
// and the logged-in flag is set. A refused reply shows "API Error #<status>:
// '<error>'" titled "Error" and changes nothing. True when this login
// succeeded (the logged-in flag stays set from any earlier success).
bool loginWithPassword(const std::string& username, const std::string& password);
// Exchanges the token for one character and hands it to the connection. A
// token of another length than 128, or a refused reply, is a fatal error.
void loginWithToken(const std::string& token);
// Stores the actions (kept only when exactly 30) and the logon credentials.
void connectWithCharacter(std::uint16_t port, const std::vector<std::string>& actions, const std::string& address,
                          const std::string& character, const std::string& password);

// --- Lookups and records -------------------------------------------------------------

// "address:port" (exactly two pieces, empty ones dropped; a decimal port of
// at most 65535) looked up with findAccountServer; an empty server otherwise.
AccountServer findAccountServerByText(const std::string& text);
AccountServer findAccountServer(const std::string& address, std::uint16_t port);
AccountCharacter findAccountCharacter(std::uint64_t serverId, const std::string& name);

AccountInfo accountInfoForTesting();
std::vector<AccountCharacter> accountCharacters();
std::vector<AccountServer> accountServers();
bool isAccountLoggedInForTesting();
// Back to the start: empty records, not logged in (tests).
void resetAccountForTesting();
// The lists as a login reply would leave them, logged in (tests).
void setAccountListsForTesting(std::vector<AccountCharacter> characterList, std::vector<AccountServer> serverList);

} // namespace CVAClient
