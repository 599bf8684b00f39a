#pragma once
// The sheets and shaders of fixed graphic assets that the drawing code reads
// directly. The asset loader fills them by asset name when it configures the
// graphics; each is null while its asset is undefined (a shader also when it
// could not be built), and every user tests for null.

class SpriteSheet;
namespace sf {
class Shader;
}

// The bitmap font ("graphic_text").
inline SpriteSheet* graphic_text = nullptr;
// The loading splash ("graphic_splash").
inline SpriteSheet* graphic_splash = nullptr;
// The rotating starbase ("graphic_starbase").
inline SpriteSheet* graphic_starbase = nullptr;
// Ship exhausts ("graphic_exhaust").
inline SpriteSheet* graphic_exhaust = nullptr;
// Gauge and bar pieces ("graphic_bar").
inline SpriteSheet* graphic_bar = nullptr;
// The tinting shader of exhausts and sheet-coloured draws ("shader_trans").
inline sf::Shader* shader_trans = nullptr;
