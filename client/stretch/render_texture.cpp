/*
 * Owns an off-screen texture per object and lists each object from construction until destruction.
 */
#include "client/stretch/render_texture.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>

namespace {

std::vector<RenderTexture*>& registry()
{
    // Built on the first call, so objects constructed during static initialisation can register
    // too.
    static std::vector<RenderTexture*> live;
    return live;
}

} // namespace

const std::vector<RenderTexture*>& liveRenderTexturesForTesting() { return registry(); }

RenderTexture::RenderTexture(int w, int h) : height(h), width(w), texture(std::make_unique<sf::RenderTexture>())
{
    // Only the texture's size is raised to 1: (0, 5) creates 1 x 5 while width stays 0.
    texture->create(static_cast<unsigned>(std::max(w, 1)), static_cast<unsigned>(std::max(h, 1)));
    registry().push_back(this);
}

RenderTexture::~RenderTexture() { std::erase(registry(), this); }

const sf::Texture& RenderTexture::getTexture() const { return texture->getTexture(); }
