#include "client/runtime/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace CVAClient {
namespace {

std::mutex& handlerLock()
{
    static std::mutex lock;
    return lock;
}

FatalErrorHandler& installedHandler()
{
    static FatalErrorHandler handler;
    return handler;
}

} // namespace

void setFatalErrorHandler(FatalErrorHandler handler)
{
    std::lock_guard<std::mutex> guard(handlerLock());
    installedHandler() = std::move(handler);
}

void fatalError(const std::string& message, const std::string& sourceFile, bool retryAllowed)
{
    FatalErrorHandler handler;
    {
        std::lock_guard<std::mutex> guard(handlerLock());
        handler = installedHandler();
    }
    if (handler) {
        handler(message, sourceFile, retryAllowed);
        return;
    }
    std::fprintf(stderr, "A fatal error has been triggered: %s\n", message.c_str());
    std::abort();
}

} // namespace CVAClient
