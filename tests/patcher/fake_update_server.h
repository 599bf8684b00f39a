#pragma once
// The fake update server of the patcher's tests: the scripted HTTP server of
// tests/support/ on 127.0.0.1, answering each update action with the reply
// the test scripted for it and recording every request line as sent.

#include "support/fake_http_server.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace patchertest {

class FakeUpdateServer {
public:
    FakeUpdateServer();

    // The reply to the action ("version", "start", "format"), or for the
    // archive action to its mode ("archive:size", "archive:download").
    // A key followed by ":" and a version ("archive:download:2") answers the
    // requests for that version only, before the key without one.
    // Unscripted actions get 404.
    void script(const std::string& action, testsupport::ScriptedReply reply);
    // Shorthand: 200 with the body.
    void script(const std::string& action, const std::string& body);

    // "127.0.0.1:<port>", the host setting that reaches this server.
    std::string host() const;
    // Every request line, such as "GET /?version=12&get=update&... HTTP/1.1".
    std::vector<std::string> requestLines() const;
    // The targets of those lines ("/?version=12&...").
    std::vector<std::string> targets() const;
    std::size_t connectionCount() const { return server_.connectionCount(); }
    void stop() { server_.stop(); }

private:
    testsupport::ScriptedReply answer(const testsupport::ReceivedRequest& request);

    mutable std::mutex mutex_;
    std::map<std::string, testsupport::ScriptedReply> replies_;
    testsupport::FakeHttpServer server_; // last: stops before the replies go
};

// The value of a query key in a request target, "" when missing.
std::string queryValue(const std::string& target, const std::string& key);

} // namespace patchertest
