/*
 * Each function fetches the logger pointer from the shared state anew on every call, so a record
 * sent while that pointer is null is dropped silently.
 */
#include "patcher/log.h"

#include "patcher/state.h"
#include "trellum/logger.h"

namespace patcher {

void logInfo(const std::string& message)
{
    if (Trellum::Logger* logger = state().logger)
        logger->info(message);
}

void logWarning(const std::string& message)
{
    if (Trellum::Logger* logger = state().logger)
        logger->warning(message);
}

void logError(const std::string& message)
{
    if (Trellum::Logger* logger = state().logger)
        logger->error(message);
}

} // namespace patcher
