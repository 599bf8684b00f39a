/*
 * Draws a layer from ready-made pictures while its draw calls stay the same from one frame to the
 * next. draw() runs the layer's paint function with a Recorder in place, which keeps the calls as
 * runs, vertices and shapes in current_ instead of drawing them. If they equal previous_, build()
 * sorts them into pieces, paints the suitable ones into render textures, and drawPieces() shows
 * those; if not, the calls are drawn one by one and become previous_. The pieces hold indices into
 * previous_.runs, so they last only as long as that recording. A call the recorder cannot keep
 * makes it draw what it has and step aside for the rest of the frame.
 */
#include "client/stretch/layer_cache.h"

#include "client/asset/sprite_sheet.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace {

// What the pictures are made against: a sheet page made anew or a paint
// into a texture moves it.
unsigned currentTextureEpoch() { return paintCount * 2654435761u + sheetTexturesMade(); }

// Compares bits, not values: 0.0 and -0.0 count as different, which costs no more than one
// needless redraw.
bool sameTransform(const sf::Transform& a, const sf::Transform& b)
{
    return std::memcmp(a.getMatrix(), b.getMatrix(), 16 * sizeof(float)) == 0;
}

// Equal first and count mean that both runs use the same slice of their vertex lists; the vertices
// themselves are compared in sameRecording.
bool sameRun(const CachedLayer::Run& a, const CachedLayer::Run& b)
{
    return a.type == b.type && a.first == b.first && a.count == b.count && a.texture == b.texture &&
           a.blend == b.blend && a.joined == b.joined && a.shape == b.shape && sameTransform(a.transform, b.transform);
}

bool sameRectangle(const sf::RectangleShape& a, const sf::RectangleShape& b);

// The cheap tests come first and also guard the rest: with equal sizes, one index serves both
// lists and one byte count both vertex buffers.
bool sameRecording(const CachedLayer::Recording& a, const CachedLayer::Recording& b)
{
    if (a.target != b.target || a.targetWidth != b.targetWidth || a.targetHeight != b.targetHeight ||
        a.textureEpoch != b.textureEpoch || a.runs.size() != b.runs.size() || a.vertices.size() != b.vertices.size() ||
        a.shapes.size() != b.shapes.size())
        return false;
    for (std::size_t i = 0; i < a.runs.size(); ++i)
        if (!sameRun(a.runs[i], b.runs[i]))
            return false;
    for (std::size_t i = 0; i < a.shapes.size(); ++i)
        if (!sameRectangle(a.shapes[i], b.shapes[i]))
            return false;
    // Two empty lists are equal; their data() may be null and is not handed to memcmp.
    return a.vertices.empty() ||
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(sf::Vertex)) == 0;
}

// The view maps one unit to one pixel from the target's top-left corner.
bool pixelView(const sf::RenderTarget& target)
{
    // Runs are recorded in view units but judged and clipped as pixels, so the two have to be the
    // same. For a target of 800 x 600 that means a view of that size centred on (400, 300).
    const sf::View& view = target.getView();
    const sf::Vector2f size(static_cast<float>(target.getSize().x), static_cast<float>(target.getSize().y));
    return view.getSize() == size && view.getCenter() == size / 2.0f && view.getRotation() == 0.0f &&
           view.getViewport() == sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f);
}

// Whether every texel of the texture is fully opaque or fully transparent,
// read once per texture while no texture has changed.
bool binaryAlpha(const sf::Texture& texture)
{
    static std::unordered_map<const sf::Texture*, bool> known;
    static unsigned knownEpoch = 0;
    // The answers are kept by address, and a texture made or painted later may sit at an old
    // address with other texels, so a new epoch drops them all.
    const unsigned epoch = currentTextureEpoch();
    if (epoch != knownEpoch) {
        known.clear();
        knownEpoch = epoch;
    }
    const auto found = known.find(&texture);
    if (found != known.end())
        return found->second;
    // Reads the texture back from the graphics card, which is slow; hence the memory of earlier
    // answers.
    const sf::Image image = texture.copyToImage();
    const sf::Uint8* pixels = image.getPixelsPtr();
    const std::size_t bytes = static_cast<std::size_t>(image.getSize().x) * image.getSize().y * 4;
    bool binary = true;
    // Four bytes a texel with alpha last, so the alphas sit at 3, 7, 11 and so on. The first value
    // between 0 and 255 ends the search.
    for (std::size_t i = 3; i < bytes && binary; i += 4)
        binary = pixels[i] == 0 || pixels[i] == 255;
    known.emplace(&texture, binary);
    return binary;
}

// Pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool meets(const PixelBox& other) const
    {
        // The right and bottom edges are outside the box, so neighbours do not meet: [0, 10) and
        // [10, 20) fail on 10 < 10.
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    void add(const PixelBox& other)
    {
        // An empty box must not count, or the default one at (0, 0) would stretch each union to
        // the target's corner.
        if (other.empty())
            return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
};

// What one call can do to the pixels.
struct CallShape {
    // Drawn in the normal alpha blend, and no two of its primitives that can
    // leave a pixel partly transparent meet.
    bool fits = true;
    // The pixels it can touch, when known.
    PixelBox area;
    // When false, area says nothing and build() takes the call to touch the whole target.
    bool knownArea = true;
    // The boxes of its primitives that can leave a pixel partly transparent.
    std::vector<PixelBox> partial;
};

// On a grid of 1/16 pixel: the rasteriser snaps a corner there to the same
// sub-pixel whatever the target's size, where another corner may move by a
// rounding step of the projection (a picture is smaller than the target).
bool onGrid(float value) { return value * 16.0f == std::floor(value * 16.0f); }

// One primitive's corners (placed), texture coordinates and colours, gathered.
class Primitive {
public:
    void add(sf::Vector2f at, sf::Vector2f texCoords, const sf::Color& colour)
    {
        // The first corner sets the bounds, the offset and the colour that the later corners are
        // measured against.
        if (count_ == 0) {
            left_ = right_ = at.x;
            top_ = bottom_ = at.y;
            offset_ = at - texCoords;
            colour_ = colour;
        }
        ++count_;
        left_ = std::min(left_, at.x);
        right_ = std::max(right_, at.x);
        top_ = std::min(top_, at.y);
        bottom_ = std::max(bottom_, at.y);
        // A colour alpha of 128 makes pixels partly transparent even where the texture is opaque.
        partAlpha_ = partAlpha_ || (colour.a != 0 && colour.a != 255);
        // The same distance from texture point to corner everywhere means the texture is neither
        // scaled nor turned. Corners (100, 50) and (132, 50) showing (32, 0) and (64, 0) both give
        // (68, 50).
        unmoved_ = unmoved_ && at - texCoords == offset_;
        onGrid_ = onGrid_ && onGrid(at.x) && onGrid(at.y);
        oneColour_ = oneColour_ && colour == colour_;
    }
    // Whether it gives the same pixels in a picture as on the target: its
    // corners on the grid, one colour, and a texture (if any) shown at scale
    // one moved by whole pixels, so every pixel centre samples a texel's
    // centre.
    bool samePixelsInPicture(bool textured) const
    {
        const bool texelCentres =
            unmoved_ && offset_.x == std::floor(offset_.x) && offset_.y == std::floor(offset_.y);
        return onGrid_ && oneColour_ && (!textured || texelCentres);
    }
    bool partAlpha() const { return partAlpha_; }
    // Lines and points may light a pixel beside their end points.
    PixelBox box(bool lines) const
    {
        const int grow = lines ? 1 : 0;
        // Rounded outwards, so a pixel covered in part is inside: 10.25 to 20.5 becomes [10, 21).
        // A point at (5, 5) would give an empty box without the growth and gives [4, 6) both ways
        // with it.
        return PixelBox{static_cast<int>(std::floor(left_)) - grow, static_cast<int>(std::floor(top_)) - grow,
                        static_cast<int>(std::ceil(right_)) + grow, static_cast<int>(std::ceil(bottom_)) + grow};
    }

private:
    std::size_t count_ = 0;
    float left_ = 0.0f;
    float top_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
    sf::Vector2f offset_;
    sf::Color colour_;
    bool partAlpha_ = false;
    bool unmoved_ = true;
    bool onGrid_ = true;
    bool oneColour_ = true;
};

// Whether any two of the boxes meet.
bool anyMeet(std::vector<PixelBox> boxes)
{
    // Sorted by left edge, the inner loop can stop at the first box that starts at or past the
    // right edge of box i, as those after it start no earlier. The list is a copy, so the caller's
    // order stays.
    std::sort(boxes.begin(), boxes.end(), [](const PixelBox& a, const PixelBox& b) { return a.x0 < b.x0; });
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x0 < boxes[i].x1; ++j)
            if (boxes[j].meets(boxes[i]))
                return true;
    return false;
}

// Whether a box of the first set meets one of the second.
bool setsMeet(const std::vector<PixelBox>& a, const std::vector<PixelBox>& b)
{
    if (a.empty() || b.empty())
        return false;
    std::vector<PixelBox> both(a);
    both.insert(both.end(), b.begin(), b.end());
    // A quick way out: if no two boxes of the joined set meet, none meet across the sets. A hit
    // may still lie inside one set, so the pairs are then tested one by one.
    if (!anyMeet(std::move(both)))
        return false;
    for (const PixelBox& one : a)
        for (const PixelBox& other : b)
            if (one.meets(other))
                return true;
    return false;
}

// The sign tells on which side of a the vector b points; zero means they lie on one line.
float cross(sf::Vector2f a, sf::Vector2f b) { return a.x * b.y - a.y * b.x; }

// Two triangles that share an edge and lie on its two sides (a quad cut in
// two, as sprites and glyphs are) cover no pixel twice: they are taken as
// one primitive.
bool halvesOfQuad(const sf::Vertex* a, const sf::Vertex* b)
{
    // The corners of a that b has too, as indices into a, and the one corner of b that a lacks.
    int shared[2] = {-1, -1};
    int found = 0;
    int otherOfB = -1;
    for (int j = 0; j < 3; ++j) {
        int match = -1;
        for (int i = 0; i < 3; ++i)
            if (a[i].position == b[j].position)
                match = i;
        if (match < 0) {
            otherOfB = j;
        } else if (found < 2) {
            shared[found++] = match;
        } else {
            // All three corners match: the same triangle twice, which covers its pixels twice.
            return false;
        }
    }
    // Two equal indices come from a triangle b that has one corner twice; that is no shared edge.
    if (found != 2 || otherOfB < 0 || shared[0] == shared[1])
        return false;
    // The indices 0, 1 and 2 add up to 3, so with 1 and 2 shared the corner left over is 0.
    const int otherOfA = 3 - shared[0] - shared[1];
    const sf::Vector2f p = a[shared[0]].position;
    const sf::Vector2f edge = a[shared[1]].position - p;
    const float sideA = cross(edge, a[otherOfA].position - p);
    const float sideB = cross(edge, b[otherOfB].position - p);
    // Opposite signs put the two free corners on opposite sides of the shared edge. A zero, from a
    // triangle without area, fails both tests. The corners are taken before the run's transform,
    // which moves both triangles alike.
    return (sideA < 0.0f && sideB > 0.0f) || (sideA > 0.0f && sideB < 0.0f);
}

// Adds one primitive to what is known of its call. The area grows even when the primitive does not
// fit, because build() needs to know which pixels a call drawn as it is may touch.
void addPrimitive(CallShape& shape, const Primitive& primitive, bool lines, bool textured, bool binaryTexture)
{
    const PixelBox box = primitive.box(lines);
    if (box.empty())
        return;
    if (!primitive.samePixelsInPicture(textured))
        shape.fits = false;
    shape.area.add(box);
    // Opaque and fully transparent pixels replace or leave what is below them, so their boxes need
    // no check for overlap.
    if (primitive.partAlpha() || !binaryTexture)
        shape.partial.push_back(box);
}

// Splits the run into its primitives and gathers each after the run's transform, so that the boxes
// are in target pixels.
CallShape shapeOfVertices(const CachedLayer::Recording& recording, const CachedLayer::Run& run)
{
    CallShape shape;
    // Without a texture the colour alone decides, and Primitive looks at that.
    const bool binaryTexture = run.texture == nullptr || binaryAlpha(*run.texture);
    const bool lines = run.type == sf::Points || run.type == sf::Lines || run.type == sf::LineStrip;
    const sf::Vertex* vertices = recording.vertices.data() + run.first;
    const auto gather = [&](std::size_t first, std::size_t count) {
        Primitive primitive;
        for (std::size_t i = first; i < first + count; ++i)
            primitive.add(run.transform.transformPoint(vertices[i].position), vertices[i].texCoords,
                          vertices[i].color);
        addPrimitive(shape, primitive, lines, run.texture != nullptr, binaryTexture);
    };
    switch (run.type) {
    case sf::Points:
    case sf::Lines:
    case sf::Quads: {
        const std::size_t size = run.type == sf::Points ? 1 : run.type == sf::Lines ? 2 : 4;
        // Vertices at the end that make no whole primitive are left out: of 10 vertices as quads,
        // 8 count.
        for (std::size_t first = 0; first + size <= run.count; first += size)
            gather(first, size);
        break;
    }
    case sf::Triangles:
        for (std::size_t first = 0; first + 3 <= run.count;) {
            // Taken apart, the two halves of a sprite would have the same box and seem to overlap,
            // and no partly transparent sprite would ever fit. As a pair, six vertices count as
            // one primitive with one box.
            const bool pair = first + 6 <= run.count && halvesOfQuad(vertices + first, vertices + first + 3);
            gather(first, pair ? 6 : 3);
            first += pair ? 6 : 3;
        }
        break;
    default: {
        // A strip or fan: one primitive, which covers a pixel twice only
        // when it has several triangles, or several segments that may cross.
        const std::size_t before = shape.partial.size();
        gather(0, run.count);
        // The list grew, so the strip can leave partly transparent pixels, and with more than
        // three vertices it may cover one of them twice.
        if (shape.partial.size() > before && run.count > 3)
            shape.fits = false;
        break;
    }
    }
    // Boxes stand for the primitives, so two turned quads can be said to meet when only their
    // boxes do. That costs a call drawn as it is, not a wrong picture.
    if (shape.fits && anyMeet(shape.partial))
        shape.fits = false;
    return shape;
}

CallShape shapeOfRectangle(const CachedLayer::Recording& recording, const CachedLayer::Run& run)
{
    CallShape shape;
    const sf::RectangleShape& rectangle = recording.shapes[static_cast<std::size_t>(run.shape)];
    // An outline drawn over or beside the fill: drawn as it is.
    if (rectangle.getOutlineThickness() != 0.0f) {
        shape.fits = false;
        shape.knownArea = false;
        return shape;
    }
    const sf::Texture* texture = rectangle.getTexture();
    const bool binaryTexture = texture == nullptr || binaryAlpha(*texture);
    // The rectangle's own position, turn and scale apply first, then the transform of the call.
    const sf::Transform transform = run.transform * rectangle.getTransform();
    const sf::Vector2f size = rectangle.getSize();
    const sf::FloatRect rect(rectangle.getTextureRect());
    // The fan's centre and corners, and the texture rectangle's points they show.
    const sf::Vector2f corners[5] = {
        {size.x / 2.0f, size.y / 2.0f}, {0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    // Each point pairs with the corner of the same index. A rectangle of 32 x 32 showing 16 x 16
    // texels has a different offset at each corner, so samePixelsInPicture() turns it down.
    const sf::Vector2f texels[5] = {{rect.left + rect.width / 2.0f, rect.top + rect.height / 2.0f},
                                    {rect.left, rect.top},
                                    {rect.left + rect.width, rect.top},
                                    {rect.left + rect.width, rect.top + rect.height},
                                    {rect.left, rect.top + rect.height}};
    Primitive primitive;
    for (int i = 0; i < 5; ++i)
        primitive.add(transform.transformPoint(corners[i]), texels[i], rectangle.getFillColor());
    addPrimitive(shape, primitive, false, texture != nullptr, binaryTexture);
    return shape;
}

// Compared property by property, as the shape object also holds pointers and vertex lists of its
// own, whose bytes differ between equal shapes.
bool sameRectangle(const sf::RectangleShape& a, const sf::RectangleShape& b)
{
    return a.getSize() == b.getSize() && a.getPosition() == b.getPosition() && a.getRotation() == b.getRotation() &&
           a.getScale() == b.getScale() && a.getOrigin() == b.getOrigin() && a.getFillColor() == b.getFillColor() &&
           a.getOutlineColor() == b.getOutlineColor() && a.getOutlineThickness() == b.getOutlineThickness() &&
           a.getTexture() == b.getTexture() && a.getTextureRect() == b.getTextureRect();
}

// Source colours come premultiplied from the picture.
const sf::BlendMode premultipliedAlpha(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add,
                                       sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);

void drawRun(sf::RenderTarget& target, const CachedLayer::Recording& recording, const CachedLayer::Run& run)
{
    sf::RenderStates states(run.blend);
    states.transform = run.transform;
    if (run.shape >= 0) {
        // The shape brings its own texture, so only the blend and transform are set.
        target.draw(recording.shapes[static_cast<std::size_t>(run.shape)], states);
    } else {
        // The vertices are already in the recording's one list; the run is the slice of count
        // vertices from first on.
        states.texture = run.texture;
        target.draw(recording.vertices.data() + run.first, run.count, run.type, states);
    }
    ++drawCalls;
}

void drawRuns(sf::RenderTarget& target, const CachedLayer::Recording& recording)
{
    for (const CachedLayer::Run& run : recording.runs)
        drawRun(target, recording, run);
}

// Draws just the runs at these indices, in the order given; they point into this recording and
// mean nothing for another.
void drawRuns(sf::RenderTarget& target, const CachedLayer::Recording& recording, const std::vector<std::size_t>& runs)
{
    for (std::size_t index : runs)
        drawRun(target, recording, recording.runs[index]);
}

} // namespace

void CachedLayer::Recording::clear()
{
    runs.clear();
    vertices.clear();
    shapes.clear();
    // Without a target drawDirectly() draws nothing. The target's size and the epoch keep their
    // old values until draw() sets them.
    target = nullptr;
}

// Keeps the layer's draws while it records.
class CachedLayer::Recorder : public DrawRecorder {
public:
    // From here until release() or the destructor, this object is the one that drawRecorder names.
    explicit Recorder(CachedLayer& layer) : layer_(layer) { drawRecorder = this; }
    ~Recorder() override
    {
        // release() may have cleared the pointer already, and a recorder set by someone else is
        // left alone.
        if (drawRecorder == this)
            drawRecorder = nullptr;
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Keeps the call and returns true, or returns false for a call it cannot keep. Before that it
    // draws all it has kept, so the refused call still comes after the earlier ones.
    bool record(sf::RenderTarget* target, const sf::Drawable& drawable, const sf::RenderStates& states) override
    {
        Recording& into = layer_.current_;
        // A run has no place for a shader or for a target of its own, so such calls end the
        // recording.
        if (target == into.target && states.shader == nullptr) {
            if (const auto* sprite = dynamic_cast<const sf::Sprite*>(&drawable)) {
                keepSprite(into, *sprite, states);
                return true;
            }
            if (const auto* array = dynamic_cast<const sf::VertexArray*>(&drawable)) {
                keepArray(into, *array, states);
                return true;
            }
            if (const auto* rectangle = dynamic_cast<const sf::RectangleShape*>(&drawable)) {
                keepRectangle(into, *rectangle, states);
                return true;
            }
        }
        release();
        return false;
    }

    void release() override
    {
        // Cleared before anything else, so the calls that follow in this paint are no longer
        // offered to this recorder.
        if (drawRecorder == this)
            drawRecorder = nullptr;
        if (released)
            return;
        // Makes a second release() harmless, since the kept calls would otherwise be drawn twice,
        // and tells draw() that this frame is already on the target.
        released = true;
        layer_.drawDirectly(layer_.current_);
    }

    bool released = false;

private:
    // As the graphics library draws a sprite: its four corners moved by the
    // combined transform on the CPU, the strip's two triangles in its order;
    // a run of such sprites on one texture and blend is one call.
    static void keepSprite(Recording& into, const sf::Sprite& sprite, const sf::RenderStates& states)
    {
        const sf::Texture* texture = sprite.getTexture();
        // A sprite without a texture shows nothing, so there is nothing to keep; record() still
        // reports it as handled.
        if (texture == nullptr)
            return;
        // Only the last run may grow: its vertices are at the end of the list, and joining an
        // earlier one would change the drawing order. Ten sprites in a row on one texture thus
        // make one run of 60 vertices.
        if (into.runs.empty() || !into.runs.back().joined || into.runs.back().texture != texture ||
            into.runs.back().blend != states.blendMode) {
            Run run;
            run.type = sf::Triangles;
            run.first = into.vertices.size();
            run.texture = texture;
            run.blend = states.blendMode;
            run.joined = true;
            into.runs.push_back(run);
        }
        // The corners are stored already moved, so the run gets no transform. The count added next
        // relies on exactly six vertices for each sprite.
        appendSprite(sprite, states, into.vertices);
        into.runs.back().count += 6;
    }

    static void keepArray(Recording& into, const sf::VertexArray& array, const sf::RenderStates& states)
    {
        if (array.getVertexCount() == 0)
            return;
        Run run;
        run.type = array.getPrimitiveType();
        run.first = into.vertices.size();
        run.count = array.getVertexCount();
        run.texture = states.texture;
        run.blend = states.blendMode;
        run.transform = states.transform;
        // Copied, because the owner may change or empty the array right after the call, as the
        // tile renderer does.
        for (std::size_t i = 0; i < run.count; ++i)
            into.vertices.push_back(array[i]);
        into.runs.push_back(run);
    }

    static void keepRectangle(Recording& into, const sf::RectangleShape& rectangle, const sf::RenderStates& states)
    {
        Run run;
        run.type = sf::TriangleFan;
        run.texture = rectangle.getTexture();
        run.blend = states.blendMode;
        run.transform = states.transform;
        // The index the copy is about to get; it must be read before the push. For a shape, type
        // and texture serve only to compare runs, as drawRun() and shapeOfRectangle() go by the
        // copy.
        run.shape = static_cast<int>(into.shapes.size());
        into.shapes.push_back(rectangle);
        into.runs.push_back(run);
    }

    CachedLayer& layer_;
};

CachedLayer::CachedLayer() = default;
CachedLayer::~CachedLayer() = default;

// The first frame of a new look is drawn call by call, the second equal one builds the pictures,
// and from the third on they are only shown. A layer that changes with every frame therefore never
// pays for a picture.
void CachedLayer::draw(const std::function<void()>& paint)
{
    // With another recorder at work the layer just paints, and its calls go to that one.
    sf::RenderTarget* target = layerCachingOn && drawRecorder == nullptr ? currentTarget() : nullptr;
    if (target == nullptr || !pixelView(*target)) {
        // This frame is not recorded, so the next one has nothing to be compared with and starts
        // anew.
        previousValid_ = false;
        paint();
        return;
    }
    current_.clear();
    current_.target = target;
    current_.targetWidth = target->getSize().x;
    current_.targetHeight = target->getSize().y;
    // Taken before the paint, so that a texture changed while it runs shows up in the comparison
    // after it.
    current_.textureEpoch = currentTextureEpoch();
    bool released = false;
    {
        // The inner block ends the recorder's life before anything is drawn from the recording;
        // its flag is saved first.
        Recorder recorder(*this);
        paint();
        released = recorder.released;
    }
    if (released || current_.textureEpoch != currentTextureEpoch()) {
        // Drawn already; this frame's draws are not all known.
        previousValid_ = false;
        return;
    }
    if (previousValid_ && sameRecording(current_, previous_)) {
        if (!built_) {
            // Works on previous_, which was just found equal to current_.
            build();
            built_ = true;
        }
        drawPieces();
        return;
    }
    drawDirectly(current_);
    // The new recording becomes the one to compare with, and the old one gives its buffers to the
    // next frame.
    std::swap(current_, previous_);
    previousValid_ = true;
    // The pieces index the runs of the recording just replaced and must not be shown again.
    built_ = false;
}

void CachedLayer::drawDirectly(const Recording& recording) const
{
    if (recording.target != nullptr)
        drawRuns(*recording.target, recording);
}

// Walks the runs in order and puts each into a picture or leaves it to be drawn as it is. A run
// may be moved ahead of others only if they share no pixel, so the target ends up looking the
// same.
void CachedLayer::build()
{
    pieces_.clear();
    // The last picture piece, which still takes calls: what it may touch,
    // its partly transparent primitives, and the pixels of the calls drawn
    // as they are after it. A call that touches none of those pixels can be
    // drawn before them, in the picture.
    std::size_t open = 0;
    bool anyOpen = false;
    PixelBox openArea;
    std::vector<PixelBox> openPartial;
    std::vector<PixelBox> after;
    const PixelBox everything{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    for (std::size_t i = 0; i < previous_.runs.size(); ++i) {
        const Run& run = previous_.runs[i];
        const CallShape shape = run.shape >= 0 ? shapeOfRectangle(previous_, run) : shapeOfVertices(previous_, run);
        // A picture holds the result of normal alpha blending only; a run that adds light, for
        // instance, needs the real pixels below it.
        if (run.blend != sf::BlendAlpha || !shape.fits) {
            // Runs drawn as they are share a piece while no picture comes between them.
            if (pieces_.empty() || pieces_.back().picture) {
                pieces_.emplace_back();
                pieces_.back().picture = false;
            }
            pieces_.back().runs.push_back(i);
            // Remembered even though the run is in no picture: later runs that touch these pixels
            // must be drawn after it.
            after.push_back(shape.knownArea ? shape.area : everything);
            continue;
        }
        const auto meetsAfter = [&] {
            for (const PixelBox& box : after)
                if (box.meets(shape.area))
                    return true;
            return false;
        };
        // A new picture is needed when there is none, when partly transparent primitives of the
        // run would blend with those inside, or when the run covers pixels drawn after the
        // picture. With a picture, then a direct call on x 100 to 200, a run on 300 to 400 still
        // joins the picture, while one on 150 to 250 starts the next.
        if (!anyOpen || setsMeet(openPartial, shape.partial) || meetsAfter()) {
            pieces_.emplace_back();
            pieces_.back().picture = true;
            open = pieces_.size() - 1;
            anyOpen = true;
            openArea = PixelBox();
            openPartial.clear();
            // The new picture is drawn after all those calls, so they no longer stand in the way.
            after.clear();
        }
        pieces_[open].runs.push_back(i);
        openArea.add(shape.area);
        openPartial.insert(openPartial.end(), shape.partial.begin(), shape.partial.end());
        // Only the part on the target needs a texture: a sprite from -20 to 44 takes 44 pixels.
        // The open area itself stays unclipped for the next union.
        PixelBox clipped = openArea;
        clipped.x0 = std::max(clipped.x0, 0);
        clipped.y0 = std::max(clipped.y0, 0);
        clipped.x1 = std::min(clipped.x1, static_cast<int>(previous_.targetWidth));
        clipped.y1 = std::min(clipped.y1, static_cast<int>(previous_.targetHeight));
        // Set anew with each run; an empty rectangle has width 0, by which the piece is dropped
        // after the loop.
        pieces_[open].area =
            clipped.empty() ? sf::IntRect() : sf::IntRect(clipped.x0, clipped.y0, clipped.x1 - clipped.x0,
                                                          clipped.y1 - clipped.y0);
    }
    // A picture that shows nothing on the target is left out.
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(),
                                 [](const Piece& piece) { return piece.picture && piece.area.width <= 0; }),
                  pieces_.end());

    // Counts only the pictures that were really made. drawPieces() counts the same way, which is
    // how a piece finds its texture.
    std::size_t pictures = 0;
    for (Piece& each : pieces_) {
        if (!each.picture)
            continue;
        // If no texture can be made, the piece's runs are drawn one by one at the same place in
        // the order, and the next picture takes this index.
        if (!paintPicture(pictures, each))
            each.picture = false;
        else
            ++pictures;
    }
    ++builds;
}

bool CachedLayer::paintPicture(std::size_t index, Piece& piece)
{
    // Whole multiples of 64 pixels, so a picture that grows a little keeps its texture.
    const auto rounded = [](int size) { return static_cast<unsigned>((size + 63) / 64 * 64); };
    // Rounded up: 100 becomes 128, 64 stays 64.
    const unsigned width = rounded(piece.area.width);
    const unsigned height = rounded(piece.area.height);
    if (pictures_.size() <= index)
        pictures_.resize(index + 1);
    std::unique_ptr<sf::RenderTexture>& picture = pictures_[index];
    // A texture from an earlier build is used again when it is large enough in both directions.
    if (!picture || picture->getSize().x < width || picture->getSize().y < height) {
        auto made = std::make_unique<sf::RenderTexture>();
        // Neither side shrinks: an old 256 x 64 that has to hold 128 x 128 becomes 256 x 128. On
        // failure the old texture stays in its slot.
        if (!made->create(std::max(width, picture ? picture->getSize().x : 0u),
                          std::max(height, picture ? picture->getSize().y : 0u)))
            return false;
        picture = std::move(made);
    }
    const sf::Vector2u size = picture->getSize();
    // Puts the area's top-left corner at texel (0, 0) at one unit to a pixel, so the runs keep
    // their target coordinates. With an area at (300, 200), target pixel (310, 205) lands on texel
    // (10, 5).
    picture->setView(sf::View(sf::FloatRect(static_cast<float>(piece.area.left), static_cast<float>(piece.area.top),
                                            static_cast<float>(size.x), static_cast<float>(size.y))));
    // Wipes what an earlier picture left, and lets tile() tell untouched pixels by their alpha of
    // 0.
    picture->clear(sf::Color::Transparent);
    // Alpha blending onto transparent black stores each colour already multiplied by its alpha,
    // which is why drawPieces() uses a blend that does not multiply again.
    drawRuns(*picture, previous_, piece.runs);
    // The render texture has to be finished with display() before its texture is read or shown.
    picture->display();
    tile(picture->getTexture().copyToImage(), piece);
    return true;
}

// Cuts the picture into squares and sorts them by alpha: empty ones are dropped, fully opaque ones
// can be copied, and just the rest has to be blended.
void CachedLayer::tile(const sf::Image& image, Piece& piece)
{
    piece.opaqueTiles.clear();
    piece.blendedTiles.clear();
    const int side = 32;
    const sf::Uint8* pixels = image.getPixelsPtr();
    // A row is as wide as the whole texture, which may be larger than the area.
    const int stride = static_cast<int>(image.getSize().x);
    for (int top = 0; top < piece.area.height; top += side) {
        for (int left = 0; left < piece.area.width; left += side) {
            // The last tile of a row or column may be smaller: a width of 100 gives 32, 32, 32 and
            // 4.
            const int right = std::min(left + side, piece.area.width);
            const int bottom = std::min(top + side, piece.area.height);
            bool anything = false;
            bool opaque = true;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const sf::Uint8 alpha = pixels[(static_cast<std::size_t>(y) * stride + x) * 4 + 3];
                    // One visible texel keeps the tile; one texel that is not opaque sends it to
                    // the blended ones.
                    anything = anything || alpha != 0;
                    opaque = opaque && alpha == 255;
                }
            if (!anything)
                continue;
            std::vector<sf::Vertex>& into = opaque ? piece.opaqueTiles : piece.blendedTiles;
            const auto corner = [&](int x, int y) {
                // The position is on the target, the texture point inside the picture. The vertex
                // colour stays white, so the texels come out unchanged.
                into.push_back(sf::Vertex(sf::Vector2f(static_cast<float>(piece.area.left + x),
                                                       static_cast<float>(piece.area.top + y)),
                                          sf::Vector2f(static_cast<float>(x), static_cast<float>(y))));
            };
            corner(left, top);
            corner(right, top);
            corner(right, bottom);
            corner(left, bottom);
        }
    }
}

void CachedLayer::drawPieces()
{
    ++reuses;
    // The same target as this frame's, since draw() comes here only after the recordings compared
    // equal.
    sf::RenderTarget& target = *previous_.target;
    std::size_t pictures = 0;
    for (const Piece& piece : pieces_) {
        if (!piece.picture) {
            drawRuns(target, previous_, piece.runs);
            continue;
        }
        // Moves on only for picture pieces, in step with the count in build().
        const sf::Texture& picture = pictures_[pictures++]->getTexture();
        // An opaque texel gives the same pixel copied or blended.
        if (!piece.opaqueTiles.empty()) {
            // Copying skips the blend with the target. Tiles of one picture do not overlap, so it
            // does not matter that the opaque ones go first.
            sf::RenderStates states(sf::BlendNone);
            states.texture = &picture;
            target.draw(piece.opaqueTiles.data(), piece.opaqueTiles.size(), sf::Quads, states);
            ++drawCalls;
        }
        if (!piece.blendedTiles.empty()) {
            sf::RenderStates states(premultipliedAlpha);
            states.texture = &picture;
            target.draw(piece.blendedTiles.data(), piece.blendedTiles.size(), sf::Quads, states);
            ++drawCalls;
        }
    }
}
