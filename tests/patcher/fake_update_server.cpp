/*
 * Turns scripted replies into answers for HTTP requests. Tests fill a map through script(); for
 * each request the server calls answer(), which builds a key from the query string and returns a
 * copy of the matching reply, or a 404. The mutex guards that map, while the request listings read
 * the server's own record instead.
 */
#include "fake_update_server.h"

namespace patchertest {

// The callback uses the mutex and the map, which are declared before server_ and so exist before
// it can call answer().
FakeUpdateServer::FakeUpdateServer()
    : server_([this](const testsupport::ReceivedRequest& request) { return answer(request); })
{
}

void FakeUpdateServer::script(const std::string& action, testsupport::ScriptedReply reply)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    replies_[action] = std::move(reply);
}

void FakeUpdateServer::script(const std::string& action, const std::string& body)
{
    testsupport::ScriptedReply reply;
    reply.body = body;
    // The lock is taken in the other overload; std::mutex is not recursive, so holding it here
    // would deadlock.
    script(action, reply);
}

std::string FakeUpdateServer::host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

std::vector<std::string> FakeUpdateServer::requestLines() const
{
    std::vector<std::string> lines;
    for (const testsupport::ReceivedRequest& request : server_.requests())
        lines.push_back(request.method + " " + request.target + " " + request.version);
    return lines;
}

std::vector<std::string> FakeUpdateServer::targets() const
{
    std::vector<std::string> result;
    for (const testsupport::ReceivedRequest& request : server_.requests())
        result.push_back(request.target);
    return result;
}

testsupport::ScriptedReply FakeUpdateServer::answer(const testsupport::ReceivedRequest& request)
{
    std::string action = queryValue(request.target, "action");
    if (action == "archive")
        action += ":" + queryValue(request.target, "mode");
    const std::lock_guard<std::mutex> lock(mutex_);
    // A reply for one version comes before the reply for every version.
    auto found = replies_.find(action + ":" + queryValue(request.target, "version"));
    // For "action=archive&mode=download&version=2" the key "archive:download:2" is tried first,
    // then "archive:download".
    if (found == replies_.end())
        found = replies_.find(action);
    if (found != replies_.end())
        return found->second;
    testsupport::ScriptedReply missing;
    missing.status = 404;
    missing.body = "<html><body>Not Found</body></html>";
    return missing;
}

std::string queryValue(const std::string& target, const std::string& key)
{
    const std::size_t question = target.find('?');
    if (question == std::string::npos)
        return "";
    std::size_t start = question + 1;
    // At start == size() substr still yields an empty pair; after the last pair start is size() +
    // 1, which ends the loop.
    while (start <= target.size()) {
        std::size_t end = target.find('&', start);
        if (end == std::string::npos)
            end = target.size();
        const std::string pair = target.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Without '=' the whole pair is compared as the key, and a match gives "", just like a
        // missing key.
        if (pair.substr(0, equals) == key)
            return equals == std::string::npos ? "" : pair.substr(equals + 1);
        start = end + 1;
    }
    return "";
}

} // namespace patchertest
