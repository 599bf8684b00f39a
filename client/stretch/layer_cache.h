#pragma once
// A layer of the older interface (a HUD panel, the window manager) drawn
// from a picture of itself while it shows what it showed the frame before.
//
// Each frame the layer's own drawing code runs as usual (its updates and
// animations go on), but its draws by the render-target rule are kept as
// data: the vertices of each call, its primitive type, texture, blend mode
// and transform. Then:
// - when they differ from the last frame's draws, they are drawn on the
//   target as they are (sprites joined in runs, as inside a DrawBatch);
// - when they are the same for the second frame in a row, they are drawn
//   once into pictures: textures of their size cleared to transparent, each
//   then drawn on the target with premultiplied alpha; and so is every
//   following frame whose draws are the same again. A picture is drawn in
//   tiles: fully transparent ones are left out, fully opaque ones copied
//   without blending (the same pixels, less work for a software renderer).
// A sprite sheet page made anew or a paint into a texture counts as a
// change, so the picture never shows a texture that has changed since.
//
// A picture gives the same pixels as the draws themselves only where two
// things hold. The draws rasterise the same in a picture smaller than the
// target: their corners lie on a 1/16-pixel grid, each primitive has one
// colour, and a texture is shown at scale one moved by whole pixels. And the
// blending composes exactly: a draw leaves every pixel it touches fully
// opaque or as it was when its colour is opaque or fully transparent and its
// texture (if any) holds only such alphas; a picture of draws in the normal
// alpha blend, without a shader, in which no two primitives that can leave a
// pixel partly transparent meet, blends onto any background exactly as its
// draws (the graphics library rounds each product of a blend on its own).
// So the layer's calls are cut, in order, into such pictures, and a call that
// cannot be in one (another blend, a corner off the grid, a scaled or
// rotated texture, or partly transparent primitives of its own that meet) is
// drawn as it is between them; a call after such calls still joins the
// picture before them when its pixels meet none of theirs. Nothing is cached while the target's view
// does not map one unit to one pixel.
//
// A draw the layer cannot keep as data (a shader, a drawable other than a
// sprite, a vertex array or a rectangle shape, a caller that asks for the
// target to draw on it itself, another target) stops the keeping for that
// frame: what was kept is drawn first, then that draw and the rest as usual.
//
// Main thread only; layers do not nest (an inner layer inside a recording
// one only draws).

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace sf {
class Image;
class RenderTarget;
class RenderTexture;
class Texture;
} // namespace sf

// Off: every layer draws as it is (tests compare the two ways).
inline bool layerCachingOn = true;

class CachedLayer {
public:
    CachedLayer();
    ~CachedLayer();
    CachedLayer(const CachedLayer&) = delete;
    CachedLayer& operator=(const CachedLayer&) = delete;

    // Runs paint, whose draws land as described above.
    void draw(const std::function<void()>& paint);

    // Frames drawn from the picture, and pictures made (tests, benchmarks).
    int reuses = 0;
    int builds = 0;

    // One draw call's worth of kept vertices.
    struct Run {
        sf::PrimitiveType type = sf::Points;
        std::size_t first = 0;
        std::size_t count = 0;
        const sf::Texture* texture = nullptr;
        sf::BlendMode blend;
        sf::Transform transform;
        // Sprites joined in a run (placed on the CPU, identity transform).
        bool joined = false;
        // A rectangle shape of the recording's shapes drawn with the
        // transform (no vertices); -1 for vertices.
        int shape = -1;
    };
    // The kept draws of one frame and what they were drawn against.
    struct Recording {
        std::vector<Run> runs;
        std::vector<sf::Vertex> vertices;
        std::vector<sf::RectangleShape> shapes;
        sf::RenderTarget* target = nullptr;
        unsigned targetWidth = 0;
        unsigned targetHeight = 0;
        unsigned textureEpoch = 0;
        void clear();
    };

private:
    class Recorder;
    friend class Recorder;

    // Calls of the recording, in order: a picture of them, or drawn as they
    // are.
    struct Piece {
        std::vector<std::size_t> runs;
        bool picture = false;
        sf::IntRect area;
        // A picture's tiles that hold anything: fully opaque ones (copied)
        // and the others (blended), as quads on the target.
        std::vector<sf::Vertex> opaqueTiles;
        std::vector<sf::Vertex> blendedTiles;
    };

    void drawDirectly(const Recording& recording) const;
    void build();
    bool paintPicture(std::size_t index, Piece& piece);
    // The piece's tiles from its painted picture.
    static void tile(const sf::Image& image, Piece& piece);
    void drawPieces();

    Recording current_;
    Recording previous_;
    bool previousValid_ = false;
    // The pieces of previous_ are made.
    bool built_ = false;
    std::vector<Piece> pieces_;
    // One texture per picture piece, kept while the layer lives.
    std::vector<std::unique_ptr<sf::RenderTexture>> pictures_;
};
