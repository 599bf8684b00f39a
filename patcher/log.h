#pragma once
// Records to the update logger "LOG", when it exists; nothing otherwise.

#include <string>

namespace patcher {

void logInfo(const std::string& message);
void logWarning(const std::string& message);
void logError(const std::string& message);

} // namespace patcher
