#pragma once
// Where every draw of the legacy drawing code lands, and how many there were.
//
// The render-target rule: while there is no window target nothing is drawn;
// otherwise a draw goes to the window when drawToWindow is set and to the
// scene texture when it is not, and adds one to drawCalls. The frame driver
// clears drawToWindow while it draws the world into the scene texture and
// sets it again before the interface.
//
// The sprite sheets draw by this rule too: this unit installs it as their
// draw function when the program starts.
//
// Main thread only; nothing here is guarded.

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <SFML/Graphics/Vertex.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace sf {
class Drawable;
class RenderTarget;
class RenderTexture;
} // namespace sf

// A sprite as the graphics library draws it: its four corners moved by the
// combined transform (the states' and its own) on the CPU, as the library
// does for four vertices, appended as the two triangles of its strip in the
// strip's order. A run of sprites so appended on one texture and blend mode
// draws the same pixels as the sprites drawn one by one.
void appendSprite(const sf::Sprite& sprite, const sf::RenderStates& states, std::vector<sf::Vertex>& into);

// The game window seen as a render target; null while no window exists.
// Defined with the rule, so every program that sets it draws by the rule.
extern sf::RenderTarget* windowTarget;
// The screen-size texture the world is drawn into before post-processing,
// and the second one the effect pass draws through. Made with the window.
extern std::unique_ptr<sf::RenderTexture> sceneTexture;
extern std::unique_ptr<sf::RenderTexture> effectTexture;
// The sprite that copies the effect texture onto the scene texture.
inline sf::Sprite screenSprite;

// False while the frame driver draws the world.
inline bool drawToWindow = true;

// While set, every draw lands here, with or without a window: a render
// image's painter draws into its texture this way (paintInto).
inline sf::RenderTarget* paintTarget = nullptr;

// Draws and effect passes of the current frame.
inline int drawCalls = 0;
inline int effectPasses = 0;
// The figures of the last frame, as the diagnostic windows show them.
inline int lastDrawCalls = 0;
inline int lastEffectPasses = 0;
inline int lastSystemsDrawn = 0;
inline int lastParticlesDrawn = 0;
// What the particle engine drew this frame (it counts them once it exists).
inline int systemsDrawn = 0;
inline int particlesDrawn = 0;

// Shaders can be used: the start-up shader test sets it when the configuration
// wants them and the OpenGL version suffices.
inline bool shadersEnabled = false;

// The current target by the rule: the paint target, the window, the scene
// texture, or null. A caller draws on it itself, so a kept run is drawn first.
sf::RenderTarget* currentTarget();

// Runs paint with the paint target set to target and drawToWindow off, then
// restores both, also when paint throws (the exception goes on).
void paintInto(sf::RenderTarget& target, const std::function<void()>& paint);

// Draws by the rule and counts one.
void drawToCurrentTarget(const sf::Drawable& drawable, const sf::RenderStates& states);
void drawToCurrentTarget(const sf::Drawable& drawable);

// The particle engine's draw: with shaders enabled and the pass flag set,
// the drawable goes through the effect texture and lands on the world's
// target by the rule (the scene texture) with the given states (one effect
// pass); otherwise straight onto that target with default states (one draw
// call). Nothing without a window and a scene texture.
void drawThroughEffectTexture(const sf::Drawable& drawable, const sf::RenderStates& states, bool pass);

// Joined draws. While a DrawBatch lives, sprite draws by the rule (every
// sheet frame) are not drawn at once: a run of them on the same target with
// the same texture and blend mode, and without a shader, is kept and drawn as
// one call when a draw that does not join comes, when someone asks for the
// current target, paints into a texture or draws through the effect texture,
// and when the last DrawBatch ends. Each sprite's four corners are placed on
// the CPU exactly as the graphics library places a lone sprite's, and
// appended as the two triangles its strip makes, in the same order; the
// draws keep their order, so the pixels are the same as drawn one by one.
// Inside a batch, drawCalls counts the calls made: one per run. Outside every
// batch each draw is made at once, as before.
class DrawBatch {
public:
    DrawBatch();
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;
};

// Drawing in layers across items (the ships of a frame). While a
// LayeredDraws lives, the draws by the rule that can join (sprites, filled
// shapes without an outline, arrays of points, lines or triangles of up to
// four vertices or untransformed; no shader) are kept for the item that
// made them, placed on the CPU as the graphics library places them;
// beginItem starts the next item. Each kept item goes after every earlier
// item whose pixels its own could meet (its bounds widened by two pixels
// touch theirs); items that meet no earlier one go first, together, and so
// on. Within such a set the
// items' draws are interleaved so that draws on the same target, texture,
// blend mode and primitive follow each other and join into one call, each
// item's own draws keeping their order. Pixels of different items of a set
// never meet, so the picture is the one drawn item after item. A draw that
// cannot be kept, and everything that draws the kept run (currentTarget,
// paintInto, the effect texture, the end of the last batch), draws all kept
// items first. A LayeredDraws is also a DrawBatch.
//
// With drawInLayers off a LayeredDraws keeps nothing: each item is drawn as
// it comes (the picture to compare with, and the cost to measure against).
inline bool drawInLayers = true;

class LayeredDraws {
public:
    LayeredDraws();
    ~LayeredDraws();
    LayeredDraws(const LayeredDraws&) = delete;
    LayeredDraws& operator=(const LayeredDraws&) = delete;
    // The draws from now on belong to a new item.
    void beginItem();

private:
    DrawBatch batch;
};

// Draws the kept items and the kept run now (nothing when none is kept).
void flushDrawBatch();

// Takes draws by the rule before they are drawn: a cached layer
// (layer_cache.h) keeps them as data while it records. Asking for the current
// target, painting into a texture and drawing through the effect texture
// release it first, so that what it kept is drawn before what the caller
// draws itself.
class DrawRecorder {
public:
    virtual ~DrawRecorder() = default;
    // True when the draw was kept. False when it must be drawn as usual: the
    // recorder has then drawn what it kept and stopped keeping.
    virtual bool record(sf::RenderTarget* target, const sf::Drawable& drawable, const sf::RenderStates& states) = 0;
    // Draws what was kept and stops keeping.
    virtual void release() = 0;
};
// Null while nothing records.
inline DrawRecorder* drawRecorder = nullptr;

// Counts the paints into textures (paintInto): a picture that shows a
// painted texture may be out of date once it moved.
inline unsigned paintCount = 0;

// Copies this frame's counters into the last-frame figures and starts the
// next frame at 0. The frame driver calls it after the window is displayed.
void finishFrameCounters();
