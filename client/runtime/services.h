#pragma once
// The installation's "Services.ini" in the program working directory: where
// the client finds the game's web services. The client reads it once and
// never writes it; a missing file or key gives the defaults.
//
//   [api]
//   url   = the web API's base address, "https://<web API host>/" by default
//   token = the client's API token
//   caFile = a PEM file, relative to the program folder, of the
//            certificates the web API's certificate must chain to instead
//            of the system's (verification always stays on)
//
//   [crashReport]
//   url      = the crash report endpoint's base address, ending in "/"
//              ("http://crash.corvessa.invalid/" by default)
//   user     = the endpoint's login name ("CVAClient" by default)
//   password = its password (the built-in default when missing)
//
//   [web]
//   account = the account site, "https://account.corvessa.invalid" by default
//   site    = the game's site, "https://www.corvessa.invalid" by default
//   discord = the community chat server's invitation address,
//             "https://discord.corvessa.invalid" by default
//
//   [chat]   the outside addresses of the chat's lookup and link commands
//   jokes, dates, search, yodaSite, video, donationHost, discordInvite =
//            "https://" + a host of letters, digits, "." and "-" with an
//            optional ":" and port (discordInvite also a path); rpnArticle
//            the same with a path
//   discordServer, discordChannel = decimal digits ("0" by default)
//   donationButton = 13 of A..Z and 0..9 ("CORVESSA00000" by default)
//   voiceServer = a dotted IPv4 address ("192.0.2.10" by default)
//   voiceChannel = letters, digits, "-" and "_" ("Corvessa" by default)
//   An address over "http://" is taken only for a loopback host; any value
//   that fails its rule gives the default.
//
//   [report]
//   url     = the forum's report endpoint, the [web] site + "/forum/misc.php"
//             by default
//   token   = the endpoint's token
//   timeout = seconds a report may take, 1 to 300 (30 by default)
//
// A url is taken only over https, or over plain http to a loopback host
// (127.0.0.1, [::1], localhost), so the token never crosses a network in the
// clear; any other url gives the default. The token, and every address that
// carries it, never reaches a log line, the console or a trace.
//
// A crash report url is taken over https or plain http, with a host and
// ending in "/"; any other gives the default. The crash host takes its dumps
// over plain http (the built-in default): a dump carries no secret, and the
// password, sent by Digest authentication, never travels in the clear. The
// password never reaches a log line, the console or a trace.

#include <string>

namespace CVAClient::Services {

struct WebApi {
    std::string url;
    std::string token;
    // The full path of the caFile key's file; empty without the key.
    std::string caFile;
};

// The [api] settings, read on first use.
const WebApi& webApi();

// Whether url may carry the token: https with a host, or http to a loopback
// host; no blank or control character, at most 2048 bytes.
bool isAcceptedWebApiUrl(const std::string& url);

struct CrashReport {
    std::string url;
    std::string user;
    std::string password;
};

// The [crashReport] settings, read on first use.
const CrashReport& crashReport();

// Whether url may serve as the crash report base address: http or https with
// a host and no user information, ending in "/", no blank or control
// character.
bool isAcceptedCrashReportUrl(const std::string& url);

struct WebPages {
    std::string account;
    std::string site;
    std::string discord;
};

// The [web] settings, read on first use. Only an https address with a host
// is taken, without its trailing "/"; any other value gives the default.
const WebPages& webPages();
// The address as taken for [web], or "" when it is refused.
std::string acceptedWebPage(const std::string& url);

struct ChatAddresses {
    std::string jokes;
    std::string dates;
    std::string search;
    std::string yodaSite;
    std::string rpnArticle;
    std::string discordInvite;
    std::string discordServer;
    std::string discordChannel;
    std::string donationHost;
    std::string donationButton;
    std::string video;
    std::string voiceServer;
    std::string voiceChannel;
};

// The [chat] settings, read on first use.
const ChatAddresses& chatAddresses();
// The address as taken for [chat] (without a trailing "/"), or "" when it
// is refused; withPath lets a path follow the host. http is taken for any
// host with plainHttp, else only for a loopback host.
std::string acceptedChatAddress(const std::string& url, bool withPath, bool plainHttp = false);

struct ReportEndpoint {
    std::string url;
    std::string token;
    unsigned timeoutSeconds = 30;
};

// The [report] settings, read on first use. The url follows the [api] rule
// (isAcceptedWebApiUrl); another value, or none, gives the default. The token
// never reaches a log line, the console or a trace.
const ReportEndpoint& reportEndpoint();

// Forgets what was read, so the next webApi() reads the file again (for
// tests that move the program folder).
void reload();

} // namespace CVAClient::Services
