#pragma once
// An off-screen texture of a fixed size for the world state's own drawing,
// made without a depth buffer. Needs a display, like every texture.
//
// Every live render texture is listed in one registry, oldest first: a
// texture adds itself when made and leaves when destroyed, so the list never
// holds a freed one. Main thread only.

#include <memory>
#include <vector>

namespace sf {
class RenderTexture;
class Texture;
} // namespace sf

class RenderTexture {
public:
    RenderTexture(int width, int height);
    virtual ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // The texture drawn into.
    const sf::Texture& getTexture() const;

    int owned = 1;
    int height = 0;
    int width = 0;
    std::unique_ptr<sf::RenderTexture> texture;
};

// The render textures alive now, oldest first.
const std::vector<RenderTexture*>& liveRenderTexturesForTesting();
