/*
 * Passes the name and pitch of a requested sound to one stored callback, and drops the request
 * while none is set. Storing an empty callback switches this off again.
 */
#include "client/audio/audio.h"

#include <utility>

namespace CVAClient {
namespace {

std::function<void(const std::string&, float)>& playSoundRecorder()
{
    static std::function<void(const std::string&, float)> recorder;
    return recorder;
}

} // namespace

void Audio::playSound(const std::string& name, const float& pitch)
{
    if (playSoundRecorder())
        playSoundRecorder()(name, pitch);
}

void Audio::setPlaySoundRecorder(std::function<void(const std::string& name, float pitch)> recorder)
{
    playSoundRecorder() = std::move(recorder);
}

} // namespace CVAClient
