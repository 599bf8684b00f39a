/*
 * Holds the process-wide fatal error handler in one guarded slot that installing, querying and
 * reporting share.
 */
#include "client/runtime/fatal_error.h"

#include "platform/guarded_hook.h"

#include <cstdio>
#include <cstdlib>

namespace CVAClient {
namespace {

platform::GuardedHook<FatalErrorHandler>& installedHandler()
{
    // Built on first use, so a handler can be installed even during another unit's static
    // initialisation.
    static platform::GuardedHook<FatalErrorHandler> handler;
    return handler;
}

} // namespace

void setFatalErrorHandler(FatalErrorHandler handler)
{
    installedHandler().set(std::move(handler));
}

bool hasFatalErrorHandlerForTesting() { return static_cast<bool>(installedHandler().get()); }

void fatalError(const std::string& message, const std::string& sourceFile, bool retryAllowed)
{
    // Calls a local copy, which stays valid even if the handler replaces itself.
    if (const FatalErrorHandler handler = installedHandler().get()) {
        handler(message, sourceFile, retryAllowed);
        // Once the handler returns, so does fatalError: callers must not assume it ends the
        // process.
        return;
    }
    std::fprintf(stderr, "A fatal error has been triggered: %s\n", message.c_str());
    std::abort();
}

} // namespace CVAClient
