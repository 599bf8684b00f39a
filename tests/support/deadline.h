#pragma once
// How long a test may wait for an event before it gives up. Tests wait for
// what they read (a window listed, a segment received, a line logged), never
// for a fixed time; the deadline only ends a wait that is stuck. Each
// deadline is written for a busy eight-core machine and grows by one factor
// that the environment may set: CORVESSA_TEST_DEADLINE_FACTOR, a number from
// 1 to 100 (CI sets it for its two cores). Anything else there reads as 1.

#include <chrono>
#include <cstdlib>
#include <string>

namespace testsupport {

inline double deadlineFactor()
{
    static const double factor = [] {
        const char* text = std::getenv("CORVESSA_TEST_DEADLINE_FACTOR");
        if (text == nullptr || *text == '\0')
            return 1.0;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        if (end == text || *end != '\0' || !(value >= 1.0) || value > 100.0)
            return 1.0;
        return value;
    }();
    return factor;
}

// The deadline grown by the machine's factor.
template <typename Rep, typename Period>
std::chrono::milliseconds scaledDeadline(std::chrono::duration<Rep, Period> base)
{
    const auto ms = std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(base).count();
    return std::chrono::milliseconds(static_cast<long long>(ms * deadlineFactor()));
}

} // namespace testsupport
