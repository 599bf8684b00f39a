/*
 * Paints the planned demo pictures pixel by pixel into an SFML image in memory, with no window.
 * drawPicture creates the image transparent at the planned size and passes it to the one painter
 * that the picture's art selects. The painters build on fill, frameBorder and the pixel digits, or
 * on Face, which renders text through FreeType. Strips are walked by frame number with frameCount
 * and frameTop, so frame 1 lies at the bottom. A font that cannot be loaded ends the drawing with
 * an exception and leaves the image as far as it got. quickReferenceRows turns the client's key
 * table into the rows that the quick reference prints.
 */
#include "tools/demodata/demo_pictures.h"

#include "client/config/default_keys.h"
#include "platform/files.h"

#include <SFML/Graphics/Image.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace DemoData {

namespace {

// --- Colours ---------------------------------------------------------------------------

// Hue in degrees, saturation and value 0..1. Never opaque black: the client
// masks that colour out of most pictures.
sf::Color fromHsv(double hue, double saturation, double value)
{
    // The hue circle is cut into six sectors of 60 degrees: c goes to the strongest channel, x to
    // the second, and m then lifts all three so that the strongest equals value. Hue 30,
    // saturation 0.8, value 1.0 gives c = 0.8, h = 0.5, x = 0.4 and m = 0.2, so about 255, 153,
    // 51. The hue must not be negative.
    const double c = value * saturation;
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    const double m = value - c;
    // The lower bound of 8 is what keeps dark colours off black: a channel of 0.01 would come out
    // as 2 and is raised to 8.
    const auto channel = [m](double v) { return static_cast<sf::Uint8>(std::clamp((v + m) * 255.0, 8.0, 255.0)); };
    return sf::Color(channel(r), channel(g), channel(b));
}

// Neither colour is pure black, for the reason given at fromHsv. The shadow colour also serves as
// the outline of the cursor's arrow.
const sf::Color digitColour(248, 248, 240);
const sf::Color shadowColour(16, 16, 24);

// Cuts the rectangle to the image on all four sides, because setPixel checks no bounds; callers
// may therefore pass parts that hang over an edge. An empty or negative size paints nothing.
// Pixels are replaced, not blended, so a transparent colour erases.
void fill(sf::Image& image, int left, int top, int width, int height, sf::Color colour)
{
    const int right = std::min(left + width, static_cast<int>(image.getSize().x));
    const int bottom = std::min(top + height, static_cast<int>(image.getSize().y));
    for (int y = std::max(top, 0); y < bottom; ++y)
        for (int x = std::max(left, 0); x < right; ++x)
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
}

// The four lines lie inside the rectangle, the last ones at height - 1 and width - 1, so a frame's
// border does not run into the neighbouring frame of a strip.
void frameBorder(sf::Image& image, int left, int top, int width, int height, sf::Color colour)
{
    fill(image, left, top, width, 1, colour);
    fill(image, left, top + height - 1, width, 1, colour);
    fill(image, left, top, 1, height, colour);
    fill(image, left + width - 1, top, 1, height, colour);
}

// --- Digits ------------------------------------------------------------------------------

// A digit font of 3 x 5 pixels: one row of three bits per line, the high
// bit on the left.
constexpr std::array<std::array<std::uint8_t, 5>, 10> digitRows = {{
    {7, 5, 5, 5, 7}, // 0
    {2, 6, 2, 2, 7}, // 1
    {7, 1, 7, 4, 7}, // 2
    {7, 1, 7, 1, 7}, // 3
    {5, 5, 7, 1, 1}, // 4
    {7, 4, 7, 1, 7}, // 5
    {7, 4, 7, 5, 7}, // 6
    {7, 1, 2, 2, 2}, // 7
    {7, 5, 7, 5, 7}, // 8
    {7, 5, 7, 1, 7}, // 9
}};

// Each set bit becomes a square of scale x scale pixels, with bit 2 as the left column: row 1 of
// digit 1 is 6, binary 110, so the left and middle columns are painted. The digit indexes the
// table unchecked and must be 0 to 9.
void drawDigit(sf::Image& image, int digit, int left, int top, int scale, sf::Color colour)
{
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            if ((digitRows[static_cast<std::size_t>(digit)][static_cast<std::size_t>(row)] >> (2 - column)) & 1)
                fill(image, left + column * scale, top + row * scale, scale, scale, colour);
}

// The number centred in the box, its pixels a sixteenth of the box's width
// (at least one) or as large as fits; nothing when not even the smallest
// size fits.
void drawNumber(sf::Image& image, int number, int left, int top, int width, int height)
{
    const std::string digits = std::to_string(number);
    const int count = static_cast<int>(digits.size());
    // A digit takes three columns and a gap of one, with no gap after the last, hence 4 * count -
    // 1; the 2 added leaves a pixel free on both sides. A box of 62 x 62 starts at scale 3, where
    // two digits need 23 x 17 and fit. Three digits need at least 13 x 7, and in a smaller or
    // negative box the loop runs down to 0.
    int scale = std::max(1, width / 16);
    while (scale > 0 && ((4 * count - 1) * scale + 2 > width || 5 * scale + 2 > height))
        --scale;
    if (scale == 0)
        return;
    const int textWidth = (4 * count - 1) * scale;
    int x = left + (width - textWidth) / 2;
    const int y = top + (height - 5 * scale) / 2;
    for (char c : digits) {
        // At scale 1 a shadow one pixel away would fill the holes inside the digits, so it is
        // drawn from scale 2 on, and before the digit so that the digit covers it.
        if (scale > 1)
            drawDigit(image, c - '0', x + 1, y + 1, scale, shadowColour);
        drawDigit(image, c - '0', x, y, scale, digitColour);
        x += 4 * scale;
    }
}

// One frame: a flat colour, a lighter border and the number.
void drawNumberedFrame(sf::Image& image, int left, int top, int width, int height, int number, std::uint32_t hue)
{
    // The brightness cycles through five steps from 0.45 to 0.73, so that neighbouring frames
    // differ even without a readable number: frame 4 gets 0.73 and frame 5 drops back to 0.45. The
    // border's 0.95 stays above all of them.
    const double value = 0.45 + 0.07 * static_cast<double>(number % 5);
    fill(image, left, top, width, height, fromHsv(hue, 0.6, value));
    // Below three pixels the border would leave nothing of the frame's own colour.
    if (width >= 3 && height >= 3)
        frameBorder(image, left, top, width, height, fromHsv(hue, 0.25, 0.95));
    drawNumber(image, number, left + 1, top + 1, width - 2, height - 2);
}

// One background frame: a dark flat colour, a border a little lighter, so
// that the green, yellow and white texts drawn over it read.
void drawPlainFrame(sf::Image& image, int left, int top, int width, int height, int number, std::uint32_t hue)
{
    // Four steps from 0.16 to 0.28, and the border is always 0.22 brighter than its own frame.
    const double value = 0.16 + 0.04 * static_cast<double>(number % 4);
    fill(image, left, top, width, height, fromHsv(hue, 0.45, value));
    if (width >= 3 && height >= 3)
        frameBorder(image, left, top, width, height, fromHsv(hue, 0.35, value + 0.22));
}

void drawPlainFrames(sf::Image& image, const Picture& picture)
{
    // Without a frame edge the whole picture counts as a single frame with number 1.
    if (picture.frameSize <= 0) {
        drawPlainFrame(image, 0, 0, picture.width, picture.height, 1, picture.hue);
        return;
    }
    // Frame 1 is the lowest: in a strip 96 high with an edge of 32 it starts at row 64 and frame 3
    // at row 0. Rows left over when the height is no multiple of the edge lie at the top and stay
    // transparent.
    for (int n = 1; n <= frameCount(picture); ++n)
        drawPlainFrame(image, 0, frameTop(picture.height, picture.frameSize, n), picture.frameSize,
                       picture.frameSize, n, picture.hue);
}

void drawFrames(sf::Image& image, const Picture& picture)
{
    if (picture.frameSize <= 0) {
        drawNumberedFrame(image, 0, 0, picture.width, picture.height, 1, picture.hue);
        return;
    }
    for (int n = 1; n <= frameCount(picture); ++n)
        drawNumberedFrame(image, 0, frameTop(picture.height, picture.frameSize, n), picture.frameSize,
                          picture.frameSize, n, picture.hue);
}

// --- Text through FreeType -----------------------------------------------------------------

class Face {
public:
    // contrast > 1 strengthens the coverage of the glyphs' edges, which
    // keeps the few pixels of a small glyph readable.
    Face(const std::string& path, int pixelSize, int contrast = 1) : contrast_(contrast)
    {
        // Read through the one reader (a regular file within the bound, never
        // waited on) and handed to FreeType as bytes, which it reads from
        // memory as long as the face lives.
        constexpr std::size_t largestFont = std::size_t{64} << 20;
        if (platform::readDataFile(path, bytes_, largestFont) != platform::DataFileStatus::Read)
            throw std::runtime_error("cannot read the font '" + path + "' (package fonts-dejavu-core)");
        // When a constructor throws, the destructor does not run, so each failure has to release
        // what was already made: nothing here, but the library in the next step.
        if (FT_Init_FreeType(&library_) != 0)
            throw std::runtime_error("cannot start FreeType");
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                               static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
            FT_Done_FreeType(library_);
            throw std::runtime_error("cannot read the font '" + path + "' (package fonts-dejavu-core)");
        }
        // A width of 0 tells FreeType to use the same size as the height.
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    }
    ~Face()
    {
        // The face belongs to the library and goes first. The font bytes outlive both, since
        // members are destroyed after the destructor's body.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same two FreeType handles a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Renders a character; null when the font has none.
    FT_GlyphSlot render(char32_t code)
    {
        if (FT_Load_Char(face_, code, FT_LOAD_RENDER) != 0)
            return nullptr;
        // The slot belongs to the face and is overwritten by the next render, so a caller must
        // finish with one glyph before asking for another.
        return face_->glyph;
    }

    // Adds up the pen steps exactly as drawText makes them, so a text centred by this width is
    // also drawn centred. FreeType gives the advance in 64ths of a pixel: 650 >> 6 counts as 10.
    // Each byte is taken as one character, so texts should be plain ASCII.
    int textWidth(const std::string& text)
    {
        int width = 0;
        for (char c : text) {
            if (FT_GlyphSlot glyph = render(static_cast<unsigned char>(c)))
                width += static_cast<int>(glyph->advance.x >> 6);
        }
        return width;
    }

    // Draws the text with its first pen position at x and its baseline at
    // y, blending the glyphs' coverage over what is there; the clip box
    // limits the pixels touched.
    void drawText(sf::Image& image, const std::string& text, int x, int baseline, sf::Color colour,
                  const sf::IntRect& clip)
    {
        for (char c : text) {
            FT_GlyphSlot glyph = render(static_cast<unsigned char>(c));
            if (glyph == nullptr)
                continue;
            // bitmap_top counts upwards from the baseline while image rows count downwards, hence
            // the subtraction: baseline 31 and bitmap_top 12 start the glyph at row 19.
            blend(image, glyph->bitmap, x + glyph->bitmap_left, baseline - glyph->bitmap_top, colour, clip, contrast_);
            x += static_cast<int>(glyph->advance.x >> 6);
        }
    }

private:
    static void blend(sf::Image& image, const FT_Bitmap& bitmap, int left, int top, sf::Color colour,
                      const sf::IntRect& clip, int contrast)
    {
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + static_cast<int>(column);
                const int y = top + static_cast<int>(row);
                // This test is the sole bounds check before getPixel and setPixel, so the clip box
                // has to lie within the image.
                if (!clip.contains(x, y))
                    continue;
                // Rows are pitch bytes apart, which can be more than the bitmap's width. The
                // product is capped at full coverage: with contrast 3, a coverage of 60 becomes
                // 180 and 100 becomes 255.
                const unsigned coverage = std::min(
                    255u, bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] * static_cast<unsigned>(contrast));
                if (coverage == 0)
                    continue;
                const sf::Color under = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                const auto mix = [coverage](unsigned top, unsigned bottom) {
                    // A weighted mean in whole numbers: 255 over 55 at coverage 51 gives (13005 +
                    // 11220) / 255 = 95.
                    return static_cast<sf::Uint8>((top * coverage + bottom * (255 - coverage)) / 255);
                };
                // Taking the larger alpha keeps an opaque picture opaque under a glyph's soft
                // edge, while on a transparent one the glyph brings its own alpha.
                const sf::Color result(mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                                       std::max<sf::Uint8>(under.a, static_cast<sf::Uint8>(coverage)));
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), result);
            }
        }
    }

    int contrast_ = 1;
    std::string bytes_; // the font's file, which the face reads
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The bitmap font: white glyphs on transparent frames. Frame f (from 1)
// holds character f + 31 from the space to the tilde; the frames from 97
// hold the small fixed-width glyphs of characters f - 64 that the small
// text draws.
constexpr int lastProportionalFrame = '~' - 31;
constexpr int smallGlyphOffset = 64;
// With a factor of 3, a coverage of 85 or more is drawn in full.
constexpr int glyphContrast = 3;

void drawGlyphs(sf::Image& image, const Picture& picture, const Sources& sources)
{
    const std::string mono = sources.fontFolder + "/DejaVuSansMono.ttf";
    const int size = picture.frameSize;
    // The two faces are one pixel larger and one smaller than the frame edge, 17 and 15 for an
    // edge of 16, with at least 4 for the small one.
    Face regular(mono, size + 1, glyphContrast);
    Face small(mono, std::max(size - 1, 4), glyphContrast);
    for (int n = 1; n <= frameCount(picture); ++n) {
        const int top = frameTop(picture.height, size, n);
        // Glyphs can reach beyond their frame, and the clip box stops them from marking the next
        // one. The picture must be at least one frame edge wide, or the box would leave the image.
        const sf::IntRect clip(0, top, size, size);
        const sf::Color white(255, 255, 255);
        // The last proportional frame is 126 - 31 = 95. Frame 34 holds the large A (65) and frame
        // 129 the small one. Frame 96 would be the small space and stays empty, as do the frames
        // after 190, the small tilde.
        if (n <= lastProportionalFrame) {
            const char c = static_cast<char>(n + 31);
            regular.drawText(image, std::string(1, c), 0, top + size - 1, white, clip);
        } else if (n - smallGlyphOffset > ' ' && n - smallGlyphOffset <= '~') {
            const char c = static_cast<char>(n - smallGlyphOffset);
            small.drawText(image, std::string(1, c), 1, top + size - 2, white, clip);
        }
    }
}

// The loading screen: a dark sky with a few stars, a border and the name.
void drawSplash(sf::Image& image, const Picture& picture, const Sources& sources)
{
    for (int y = 0; y < picture.height; ++y) {
        // The cast avoids a whole-number division, which would give 0 for every row. The sky
        // brightens from 0.12 at the top to almost 0.30 at the bottom.
        const double depth = static_cast<double>(y) / picture.height;
        fill(image, 0, y, picture.width, 1, fromHsv(228, 0.7, 0.12 + 0.18 * depth));
    }
    // Stars at fixed pseudo-random places (a linear congruential walk).
    std::uint32_t seed = 20261214;
    for (int star = 0; star < 400; ++star) {
        // The unsigned product wraps at 32 bits, which the walk relies on, and the fixed start
        // gives the same sky in each run. The places drop the lowest eight bits, which repeat
        // after few steps in such a walk. Width and height must not be 0 because of the
        // remainders.
        seed = seed * 1664525u + 1013904223u;
        const int x = static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(picture.width));
        seed = seed * 1664525u + 1013904223u;
        const int y = static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(picture.height));
        const int brightness = 150 + static_cast<int>(seed % 100);
        fill(image, x, y, 1 + star % 2, 1 + star % 2,
             sf::Color(static_cast<sf::Uint8>(brightness), static_cast<sf::Uint8>(brightness), 255));
    }
    // Drawn after the stars, so that none of them breaks the border lines.
    frameBorder(image, 0, 0, picture.width, picture.height, fromHsv(30, 0.8, 1.0));
    frameBorder(image, 3, 3, picture.width - 6, picture.height - 6, fromHsv(30, 0.8, 0.7));

    const sf::IntRect clip(0, 0, picture.width, picture.height);
    // All text sizes follow the height: 600 rows give a title of 120 pixels on baseline 300 + 37 =
    // 337, and a subtitle of 24 pixels on baseline 412.
    Face title(sources.fontFolder + "/DejaVuSans-Bold.ttf", picture.height / 5);
    const std::string name = "Corvessa";
    const int titleX = (picture.width - title.textWidth(name)) / 2;
    const int titleBaseline = picture.height / 2 + picture.height / 16;
    // The dark copy, moved by 6 pixels, has to come first so that the bright title covers it.
    title.drawText(image, name, titleX + 6, titleBaseline + 6, fromHsv(228, 0.8, 0.05), clip);
    title.drawText(image, name, titleX, titleBaseline, fromHsv(30, 0.85, 1.0), clip);

    Face line(sources.fontFolder + "/DejaVuSans.ttf", picture.height / 25);
    const std::string subtitle = "demo data";
    line.drawText(image, subtitle, (picture.width - line.textWidth(subtitle)) / 2,
                  titleBaseline + picture.height / 8, sf::Color(210, 215, 235), clip);
}

// Measures from the pixel's centre, hence the 0.5, and compares squares to spare the root.
bool insideCircle(int x, int y, double cx, double cy, double r)
{
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= r * r;
}

// Whether the point lies inside the polygon (even-odd rule).
template <std::size_t N>
bool insidePolygon(double x, double y, const std::array<std::array<double, 2>, N>& points)
{
    bool inside = false;
    // Counts the edges that a ray to the right crosses; an odd count means inside. j trails i, so
    // the first edge joins the last point to the first. An edge passes the first test only when
    // its ends lie on different sides of y, so yj - yi cannot be 0 in the division.
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const double xi = points[i][0], yi = points[i][1], xj = points[j][0], yj = points[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Frame 1: an arrow with its tip at the frame's top left corner, white with
// a dark outline, on transparent; the other frames are numbered.
void drawCursor(sf::Image& image, const Picture& picture)
{
    // All frames are drawn with numbers first, then frame 1 is erased and replaced by the arrow.
    // With a frame edge of 0 the steps below paint nothing and the numbered picture remains.
    drawFrames(image, picture);
    const int size = picture.frameSize;
    const int top = frameTop(picture.height, size, 1);
    fill(image, 0, top, size, size, sf::Color::Transparent);
    // The arrow's points are laid out for a frame of 32; an edge of 64 doubles them, so the point
    // (10, 26) moves to (20, 52).
    const double s = size / 32.0;
    const std::array<std::array<double, 2>, 7> arrow = {
        {{0, 0}, {0, 22 * s}, {6 * s, 17 * s}, {10 * s, 26 * s}, {14 * s, 24 * s}, {10 * s, 15.5 * s},
         {17 * s, 15.5 * s}}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!insidePolygon(x + 0.5, y + 0.5, arrow))
                continue;
            bool edge = false;
            // A pixel inside the arrow with one of its four neighbours outside belongs to the
            // outline. The neighbours are tested against the shape, not read from the image, so
            // this also works at the frame's edge.
            for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                edge = edge || !insidePolygon(x + dx + 0.5, y + dy + 0.5, arrow);
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(top + y),
                           edge ? shadowColour : sf::Color(250, 250, 250));
        }
    }
}

// The window icon: a planet with a ring and a small ship in front of it.
void drawIcon(sf::Image& image, const Picture& picture)
{
    // All shapes are fractions of the shorter side, so a picture that is not square has its icon
    // at the top left.
    const double size = std::min(picture.width, picture.height);
    const double c = size / 2.0;
    const std::array<std::array<double, 2>, 4> ship = {
        {{size * 0.60, size * 0.34}, {size * 0.92, size * 0.08}, {size * 0.76, size * 0.40}, {size * 0.70, size * 0.30}}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            sf::Color colour = sf::Color::Transparent;
            // Later tests override earlier ones, which stacks the parts from back to front: dark
            // disc, planet, ring, ship.
            if (insideCircle(x, y, c, c, size * 0.47))
                colour = fromHsv(228, 0.75, 0.3);
            const bool planet = insideCircle(x, y, c, c, size * 0.3);
            // The planet darkens along the diagonal, from the top left towards the bottom right.
            if (planet)
                colour = fromHsv(200, 0.55, 0.85 - 0.35 * (x + y) / (2.0 * size));
            // The ring: an elliptic band, behind the planet's upper half.
            const double ex = (x + 0.5 - c) / (size * 0.45);
            const double ey = (y + 0.5 - c) / (size * 0.15);
            const double e = ex * ex + ey * ey;
            // e is 1 on an ellipse with half axes of 0.45 and 0.15 of the size, and the band lies
            // on both sides of it. Where the planet is, the ring shows from the centre row down,
            // which puts its far side behind the planet.
            if (e >= 0.55 && e <= 1.1 && (y + 0.5 >= c || !planet))
                colour = fromHsv(30, 0.85, 1.0);
            if (insidePolygon(x + 0.5, y + 0.5, ship))
                colour = sf::Color(245, 245, 245);
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
        }
    }
}

// The quick reference: a dark page with a border, its title, and one row
// per control, what it does on the left and its keys on the right.
void drawQuickReference(sf::Image& image, const Picture& picture, const Sources& sources)
{
    fill(image, 0, 0, picture.width, picture.height, fromHsv(228, 0.6, 0.16));
    frameBorder(image, 0, 0, picture.width, picture.height, fromHsv(30, 0.8, 1.0));
    frameBorder(image, 3, 3, picture.width - 6, picture.height - 6, fromHsv(30, 0.8, 0.6));

    // The inner border line lies at 3, so the box starts at 4 and long texts are cut before they
    // touch it.
    const sf::IntRect clip(4, 4, picture.width - 8, picture.height - 8);
    const int margin = picture.width / 16;
    Face title(sources.fontFolder + "/DejaVuSans-Bold.ttf", picture.height / 16);
    const std::string heading = "Quick reference";
    int baseline = picture.height / 8;
    title.drawText(image, heading, (picture.width - title.textWidth(heading)) / 2, baseline, fromHsv(30, 0.85, 1.0),
                   clip);
    Face note(sources.fontFolder + "/DejaVuSans.ttf", picture.height / 34);
    const std::string subtitle = "The default keys";
    baseline += picture.height / 18;
    note.drawText(image, subtitle, (picture.width - note.textWidth(subtitle)) / 2, baseline, sf::Color(190, 195, 215),
                  clip);

    const auto rows = quickReferenceRows();
    // The extra row in the divisor leaves room at the end and avoids a division by zero without
    // rows. For 800 x 600 and 13 rows, the margin is 50 and the baseline 108, so a row gets 442 /
    // 14 = 31 pixels and its font 20.
    const int rowHeight = std::max(1, (picture.height - baseline - margin) / static_cast<int>(rows.size() + 1));
    Face label(sources.fontFolder + "/DejaVuSans.ttf", std::min(rowHeight * 2 / 3, picture.height / 24));
    Face keys(sources.fontFolder + "/DejaVuSansMono-Bold.ttf", std::min(rowHeight * 2 / 3, picture.height / 24));
    const int keyColumn = picture.width / 2 + margin / 2;
    baseline += rowHeight / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        baseline += rowHeight;
        // Every second row gets a lighter stripe, three quarters above the baseline and the rest
        // below for descending letters. It must be painted before the texts, since fill would wipe
        // them out.
        if (i % 2 == 0)
            fill(image, margin / 2, baseline - rowHeight * 3 / 4, picture.width - margin, rowHeight,
                 fromHsv(228, 0.55, 0.22));
        label.drawText(image, rows[i].first, margin, baseline, sf::Color(235, 235, 240), clip);
        keys.drawText(image, rows[i].second, keyColumn, baseline, fromHsv(48, 0.7, 1.0), clip);
    }
}

} // namespace

std::vector<std::pair<std::string, std::string>> quickReferenceRows()
{
    using CVAClient::Configurator::defaultKeys;
    // The first row with that action wins; an action that the table lacks gives an empty key.
    const auto key = [](const std::string& action) -> std::string {
        for (const auto& row : defaultKeys)
            if (action == row.action)
                return row.key;
        return {};
    };
    // Two keys for one control, or the first and last key of a run.
    const auto both = [&key](const char* first, const char* second, const char* between) -> std::string {
        const std::string a = key(first);
        const std::string b = key(second);
        // With one key missing the other stands alone, without the separator; with both missing
        // the result is empty and the row is dropped below.
        if (a.empty() || b.empty())
            return a.empty() ? b : a;
        return a + between + b;
    };
    // The names passed to key and both must match the action names in the client's table exactly,
    // or the row disappears without a message.
    const std::vector<std::pair<std::string, std::string>> all = {
        {"Forward", both("Forward", "ForwardAlternate", " / ")},
        {"Backward", both("Backward", "BackwardAlternate", " / ")},
        {"Turn left", both("Left", "LeftAlternate", " / ")},
        {"Turn right", both("Right", "RightAlternate", " / ")},
        {"Target", key("Target")},
        {"Strafe", key("Strafe")},
        {"Actions 1 to 10", both("Action_1", "Action_10", " .. ")},
        {"Actions 11 to 20", both("Action_11", "Action_20", " .. ")},
        {"Open the chat line", key("Open_chat")},
        {"Chat height", key("Change_chat_height")},
        {"Show or hide the panel", key("Toggle_panel")},
        {"Select yourself", key("SelectMe")},
        {"Select group member 1 to 10", both("Select_group_member_1", "Select_group_member_10", " .. ")},
    };
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row : all)
        if (!row.second.empty())
            rows.push_back(row);
    return rows;
}

void drawPicture(const Picture& picture, const Sources& sources, sf::Image& image)
{
    // Creating the image discards what it held before. It has to come first, as the painters rely
    // on the size and several leave areas transparent.
    image.create(static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), sf::Color::Transparent);
    // There is no default case: a new Art value without its own line here would give a fully
    // transparent picture.
    switch (picture.art) {
    case Art::Frames: drawFrames(image, picture); break;
    case Art::Plain: drawPlainFrames(image, picture); break;
    case Art::Glyphs: drawGlyphs(image, picture, sources); break;
    case Art::Splash: drawSplash(image, picture, sources); break;
    case Art::Icon: drawIcon(image, picture); break;
    case Art::Cursor: drawCursor(image, picture); break;
    case Art::QuickReference: drawQuickReference(image, picture, sources); break;
    }
}

} // namespace DemoData
