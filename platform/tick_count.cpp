/*
 * Reports the steady clock as whole milliseconds; its starting point is unspecified, so only
 * differences between two values mean something.
 */
#include "platform/tick_count.h"

#include <chrono>

namespace platform {

std::uint64_t tickCount64()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace platform
