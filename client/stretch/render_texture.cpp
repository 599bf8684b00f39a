#include "client/stretch/render_texture.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>

RenderTexture::RenderTexture(int w, int h) : height(h), width(w), texture(std::make_unique<sf::RenderTexture>())
{
    texture->create(static_cast<unsigned>(std::max(w, 1)), static_cast<unsigned>(std::max(h, 1)));
}

RenderTexture::~RenderTexture() = default;

const sf::Texture& RenderTexture::getTexture() const { return texture->getTexture(); }
