/*
 * Hands the three numbers of each play_sound call to a stored callback and ignores the call while
 * none is set. init_sounds has nothing to prepare.
 */
#include "client/audio/play_sound.h"

#include <utility>

namespace {
std::function<void(std::int32_t, std::int32_t, std::int32_t)>& recorder()
{
    static std::function<void(std::int32_t, std::int32_t, std::int32_t)> function;
    return function;
}
} // namespace

void play_sound(std::int32_t id, std::int32_t x, std::int32_t y)
{
    if (recorder())
        recorder()(id, x, y);
}

void set_play_sound_recorder(std::function<void(std::int32_t, std::int32_t, std::int32_t)> function)
{
    recorder() = std::move(function);
}

void init_sounds() {}
