#pragma once
// The audio manager: the one place through which the client plays sound.

namespace sf {
class SoundBuffer;
}

namespace CVAClient {

class Audio {
public:
    // A new one-channel buffer the caller owns: a one-channel source copied;
    // a two-channel source one sample per frame, (left + right) / 2 truncated
    // toward zero; at the source's sample rate. Null and any other channel
    // count give an empty buffer.
    static sf::SoundBuffer* toMono(const sf::SoundBuffer* buffer);
};

} // namespace CVAClient
