#pragma once
// Pictures made in code for the drawing tests, so that no test depends on
// image files: strips whose frames tell their own number by colour, and a
// bitmap-font sheet whose glyphs are blocks as wide as their table width.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <vector>

namespace testsupport {

// The colour that encodes frame number n (1 .. 65535): red the low byte,
// green the high byte, blue 255, opaque.
sf::Color frameColour(int n);
// The frame number a colour encodes; 0 for any colour that encodes none
// (the opaque black of unused page areas among them).
int frameNumberOf(const sf::Color& colour);

// A vertical strip frameSize wide with `frames` square frames, frame 1 at the
// bottom, each filled with frameColour of its number. extraRows adds rows of
// opaque white at the top that belong to no frame.
sf::Image makeNumberedStrip(int frameSize, int frames, int extraRows = 0);

// A plain image of one colour.
sf::Image makePlainImage(int width, int height, const sf::Color& colour);

// A 64 x 48 opaque ground whose every pixel differs a little from its
// neighbours: stretched smoothly behind a scene, it shows any pixel a
// drawing path gets wrong.
sf::Image makeVariedGround();

// A glyph sheet: a strip of frameSize-square frames, one per entry of widths
// (frame N uses widths[N], entry 0 unused), frame N holding an opaque white
// block widths[N] pixels wide (at most frameSize) from its left edge, the rest
// transparent.
sf::Image makeGlyphSheet(const std::vector<int>& widths, int frameSize);

} // namespace testsupport
