#pragma once
// The drawing unit of the game screen and the older interface: one image cut
// into square frames, numbered from 1 and counted from the bottom of each
// column, packed into square texture pages no larger than the maximum texture
// size. Every legacy draw names a sheet and a frame.
//
// Frame layout: an image lower than the maximum texture size is one page of
// its own size, a single column of frames. A taller strip is cut into pages
// of maximum x maximum pixels (the last page narrower); frames fill a page in
// columns, left to right, each column from the bottom up.
//
// A sheet owns one sprite that every draw repositions, recolours, scales or
// rotates and then restores as each draw says. The draws land through the
// function the game screen's drawing code installs (setSheetDrawFunction);
// until one is installed, and while a sheet has no page, nothing is drawn.
//
// Main thread only: the shared sprite makes a sheet unusable from two
// threads at once.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sf {
class Drawable;
class Image;
class RenderStates;
class Shader;
class Texture;
} // namespace sf

// --- Frame layout, pure ----------------------------------------------------------

// How buildPages cuts an image of the given size into pages.
struct SheetLayout {
    bool valid = false;       // false: frame size <= 0 or no whole frame
    bool onePage = false;     // the image itself is the one page
    int frameSize = 0;        // fs
    int framesPerColumn = 0;  // frames in one column of a page
    int framesPerPage = 0;
    int frameCount = 0;       // whole frames in the image
    int pageCount = 0;
    int chunkCount = 0;       // columns in use over all pages (several-page cut)
    int pageWidth = 0;        // every page but the last
    int lastPageWidth = 0;
    int pageHeight = 0;
};

// The layout of an image of width x height cut into frames of frameSize at
// the maximum texture size maxSize.
SheetLayout planSheetLayout(int width, int height, int frameSize, int maxSize);

// Where frame N lies: page, column (from the left), row from the bottom (1 is
// the lowest) and the texture rectangle on the page.
struct FrameLocation {
    int page = 0;
    int column = 0;
    int row = 1;
    sf::IntRect rect;
};

// The frame-rectangle rule shared by frame selection, the batcher, the tile
// renderer and the vertex draws. A frame below 1, a frame whose page lies
// beyond the last page, and any frame of a sheet of fewer than two pages
// beyond its first page show frame 1. A grid without frames per column gives
// page 0, column 0, row 1.
FrameLocation locateFrame(int frame, int framesPerPage, int framesPerColumn, int pageCount, int frameSize,
                          int pageHeight);

// --- Maximum texture size ------------------------------------------------------

// The maximum texture size of the run, set up from video.maxTextureSize at the
// first call while it is 0.
std::uint32_t getMaxTextureSize();
// Corrects and logs the configured value (at least 512, at most the card's
// maximum, a multiple of 64) and keeps it for the run.
void setupMaxTextureSize(std::uint32_t configured);
// The card's maximum texture size. Tests replace it; an empty function
// restores the graphics library's query.
void setCardMaxTextureSizeQueryForTesting(std::function<std::uint32_t()> query);
// Forgets the size, so the next getMaxTextureSize sets it up again (tests).
void resetMaxTextureSizeForTesting();

// --- Where draws land ----------------------------------------------------------

// Draws one drawable by the drawing code's render-target rule and adds
// `counted` to the frame's draw-call count.
using SheetDrawFunction = void (*)(const sf::Drawable& drawable, const sf::RenderStates& states, int counted);
// Installed once by the drawing code; null drops every draw.
void setSheetDrawFunction(SheetDrawFunction function);
// How many textures the sheets have made so far: a cache that keeps pictures
// of sheet pages knows by it that a page may have been replaced.
unsigned sheetTexturesMade();

// --- The sheet -----------------------------------------------------------------

class SpriteSheet {
public:
    SpriteSheet();
    ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    // One-frame sheet from a plain image: the whole image as `texture`, then
    // its pages with the image height as frame size. A texture that cannot be
    // made prints "Failed to load [name]" and leaves the sheet unchanged.
    void loadFromImage(const sf::Image& image);
    // The same from a file; with mask, the colour of pixel (0, 0) becomes
    // transparent. An unreadable file fails as a texture, with the path.
    void loadImageFile(const std::string& path, bool mask);
    // A strip of frames of frameSize from a file. A file that cannot be read
    // is a fatal error.
    void loadStripFile(const std::string& path, int frameSize, bool mask);
    // Cuts the image into texture pages of frames of frameSize. A frame size
    // of 0 or less, an image without a whole frame and a texture that cannot
    // be made print "Failed to load [name]" and leave the sheet without pages.
    void buildPages(const sf::Image& image, int frameSize);
    // Adds the frames of a strip to the page images under construction, row
    // by row from the top-left corner; returns the frame size (the width).
    int appendStrip(const sf::Image& image);

    // Makes the sprite show frame N (the frame-rectangle rule). A sheet
    // without pages changes nothing.
    void selectFrame(int frame);
    // The page of frame N by the frame-rectangle rule.
    int pageOf(int frame) const;
    // Frame N's place on this sheet.
    FrameLocation locate(int frame) const;

    // --- Draws (frame numbers from 1, angles in degrees clockwise) ---
    void draw(int x, int y, int frame);
    void drawTinted(float x, float y, int frame, const sf::Color& colour);
    void drawShadow(int x, int y, int frame);
    void drawGhost(int x, int y, int frame);
    void drawRotated(int x, int y, int frame, float angle, const sf::Color& colour, int ox, int oy);
    void drawRotatedTranslucent(int x, int y, int frame, float angle, const sf::Color& colour, int ox, int oy);
    void drawRotatedGhost(int x, int y, int frame, float angle, int ox, int oy);
    void drawSized(int x, int y, int w, int h, int frame);
    void drawSizedTinted(int x, int y, int w, int h, int frame, const sf::Color& colour);
    void drawScaled(int x, int y, int wPct, int hPct, int frame, const sf::Color& colour);
    void drawScaledRotatedCentre(int x, int y, int wPct, int hPct, int frame, float angle, const sf::Color& colour);
    // Not counted in the frame's draw calls.
    void drawScaledTinted(float x, float y, float wPct, float hPct, int frame, const sf::Color& colour);
    void drawScaledTinted(int x, int y, int wPct, int hPct, int frame, const sf::Color& colour);
    void drawScaledRotated(int x, int y, int wPct, int hPct, int frame, float angle, const sf::Color& colour);
    void drawScaledRotatedInCell(int x, int y, int wPct, int hPct, int frame, float angle);
    // In the sheet's own colour, through "shader_trans" when it exists.
    void drawShaderTinted(int x, int y, int frame);
    // Frame N stretched over w x h at (x, y), tinted by the fill colour and
    // rotated by angle about the top-left corner. Afterwards the sprite shows
    // frame N's page at scale (1, 1).
    void drawStretched(int x, int y, int w, int h, int frame, const sf::Color& fill, float angle = 0.0f);
    // Frame N once in colour A and once in colour B over it, moved by
    // (x - ox, y - oy) and rotated about the sheet's centre at (x, y).
    void drawTwoTone(int x, int y, int frame, const sf::Color& a, const sf::Color& b, float angle, int ox, int oy);

    // Fields, in the order the legacy code knows them.
    int frameSize = 0;
    std::string name;
    int width = 0;
    int height = 0;
    sf::Color color = sf::Color(0, 0, 0, 255);
    bool nonSquare = false;
    int framesPerPage = 0;
    int framesPerColumn = 0;
    int appendedFrames = 0;
    std::vector<std::unique_ptr<sf::Image>> buildImages;
    int appendColumn = 0;
    int appendRow = 0;
    int appendPage = 0;
    std::vector<std::shared_ptr<sf::Texture>> pages;
    // The whole image as one texture, made by the single-image loaders; null
    // until then (a texture needs a display even to exist). When the image is
    // one page, the page is this same texture.
    std::shared_ptr<sf::Texture> texture;
    sf::Sprite sprite;
    int frameCount = 0;

private:
    bool loadWholeTexture(const sf::Image& image);
    // buildPages with the whole image's texture, made from the same image,
    // to serve as the page when the image is one page.
    void buildPages(const sf::Image& image, int frameSize, const std::shared_ptr<sf::Texture>& whole);
    // The single-image loaders: the whole texture, the sizes, then the pages
    // with the image height as frame size. framesAcross counts the frames as
    // width / height at first, else height / width.
    void loadWhole(const sf::Image& image, const std::string& shownName, bool framesAcross);
    void drawSprite(int counted);
    void drawSprite(const sf::RenderStates& states, int counted);
};

// Frame N of the "graphic_bar" sheet stretched over w x h at (x, y), rotated
// by angle about its top-left corner. Nothing without that sheet.
void drawStretchedRotated(int x, int y, int w, int h, int frame, const sf::Color& fill, float angle);
