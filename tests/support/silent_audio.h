#pragma once
// Tests that make sound buffers, sounds or music include this: OpenAL then
// opens its silent device, so they run the same on a machine without sound.
// (A variable set before main, since CTest takes one environment entry per
// test binary here.)

#include <cstdlib>

namespace testsupport {

inline const bool silentAudioDevice = (::setenv("ALSOFT_DRIVERS", "null", 0), true);

} // namespace testsupport
