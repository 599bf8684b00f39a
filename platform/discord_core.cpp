/*
 * Creation goes through one process-wide factory that can be swapped at run time; while it is
 * empty, callers get a failure result and a null core to check for.
 */
#include "platform/discord_core.h"

#include <utility>

namespace platform::discord {

namespace {

CoreFactory& installedFactory()
{
    static CoreFactory factory;
    return factory;
}

} // namespace

Created createCore(std::int32_t version, std::int64_t application, std::uint64_t flags)
{
    if (installedFactory())
        return installedFactory()(version, application, flags);
    // No Discord library exists for this platform.
    return Created{resultNotRunning, nullptr};
}

void setCoreFactory(CoreFactory factory) { installedFactory() = std::move(factory); }

} // namespace platform::discord
