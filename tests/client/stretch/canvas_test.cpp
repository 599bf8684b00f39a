// The canvas: every kind of call records exactly what it was asked to draw,
// once, and a draw on a missing sheet records nothing.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/graphics_batcher.h"
#include "support/canvas_recorder.h"

#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The eight channel values of the two colours all differ, so a call that swaps the colours or
// mixes up channels cannot match the expected record by chance.
const sf::Color tint(10, 20, 30, 40);
const sf::Color other(200, 100, 50, 25);

// What a row expects beyond its name; the sheet is the one drawn on, or none
// for the shapes and texts.
struct Expected {
    int x = 0;
    int y = 0;
    // The meaning of w and h depends on the call: sized rows expect a size such as 40 and 30 here,
    // scaled rows their two scale arguments 150 and 50, the dot row its 3 in w alone, and
    // textCenteredIn its 80 in w.
    int w = 0;
    int h = 0;
    int frame = 0;
    // A default sf::Color is opaque black, not transparent, so the row that names no colour
    // (vertices) expects exactly that in the record.
    sf::Color colour{};
    sf::Color second{};
    float angle = 0.0f;
    int ox = 0;
    int oy = 0;
    bool shadow = false;
    bool filled = false;
    std::string text{};
    std::size_t vertices = 0;
};

// Which sheet a row draws on.
enum class Needs { nothing, ownSheet, exhaustSlot, barSlot, batcherSheet };

// One row is one test. The draw function gets the sheet as its argument, but rows that draw from a
// global slot ignore it and depend on provide() having run first.
struct CanvasRow {
    // Compared with the kind in the record and also used as the start of the test's name, so it
    // must hold only letters, digits or underscores. It need not equal the method's name:
    // Canvas::tiles records "tile".
    const char* what;
    Needs needs;
    std::function<void(SpriteSheet*)> draw;
    Expected expected;
};

// Two separate segments of two vertices each, which is where the 4 in the vertices row comes from.
sf::VertexArray twoLines()
{
    sf::VertexArray lines(sf::Lines);
    appendLine(lines, 1.0f, 2.0f, 3.0f, 4.0f, tint);
    appendLine(lines, 5.0f, 6.0f, 7.0f, 8.0f, tint);
    return lines;
}

class CanvasKinds : public ::testing::TestWithParam<CanvasRow> {
protected:
    // The slots are globals that outlive the fixture, while the sheet they point at is a member of
    // it. Left set, they would dangle once this test's fixture is destroyed.
    void TearDown() override
    {
        graphic_exhaust = nullptr;
        graphic_bar = nullptr;
    }
    // Points the slot or batcher the row reads at the sheet (or none).
    void provide(SpriteSheet* sheet)
    {
        if (GetParam().needs == Needs::exhaustSlot)
            graphic_exhaust = sheet;
        if (GetParam().needs == Needs::barSlot)
            graphic_bar = sheet;
    }

    // Never loaded with an image; the checks only compare its address with the one recorded.
    SpriteSheet sheet;
};

TEST_P(CanvasKinds, RecordsOneCallWithItsFieldsAndNothingWithoutASheet)
{
    const CanvasRow& row = GetParam();
    testsupport::CanvasRecorder recorder;
    // Shapes and texts have no sheet to miss, and the batcher row would build its batcher on a
    // null sheet, so both skip this pass.
    if (row.needs != Needs::nothing && row.needs != Needs::batcherSheet) {
        provide(nullptr);
        row.draw(nullptr);
        EXPECT_TRUE(recorder.calls.empty()) << "a missing sheet draws nothing";
    }
    // The recorder is the same as in the pass without a sheet, so the count of one below covers
    // both passes together.
    provide(&sheet);
    row.draw(&sheet);
    // Fatal on purpose: the next line reads the first record, which must exist.
    ASSERT_EQ(recorder.calls.size(), 1u);
    const CanvasCall& call = recorder.calls[0];
    const Expected& want = row.expected;
    EXPECT_EQ(call.what, row.what);
    // Every row is handed the sheet, yet shapes and texts must record none.
    EXPECT_EQ(call.sheet, row.needs == Needs::nothing ? nullptr : &sheet);
    EXPECT_EQ(std::make_pair(call.x, call.y), std::make_pair(want.x, want.y));
    EXPECT_EQ(std::make_pair(call.w, call.h), std::make_pair(want.w, want.h));
    EXPECT_EQ(call.frame, want.frame);
    EXPECT_EQ(call.colour, want.colour);
    EXPECT_EQ(call.second, want.second);
    EXPECT_FLOAT_EQ(call.angle, want.angle);
    EXPECT_EQ(std::make_pair(call.ox, call.oy), std::make_pair(want.ox, want.oy));
    EXPECT_EQ(call.shadow, want.shadow);
    EXPECT_EQ(call.filled, want.filled);
    EXPECT_EQ(call.text, want.text);
    EXPECT_EQ(call.vertices.getVertexCount(), want.vertices);
}

TEST(Canvas, NothingRecordsWithoutARecorderAndTheOldRecorderComesBack)
{
    std::vector<CanvasCall> outer;
    // Installed by hand to play the part of a recorder that was already active when another one
    // starts.
    canvasRecorder = &outer;
    {
        // Takes the global over for this block and puts the earlier pointer back when it is
        // destroyed.
        testsupport::CanvasRecorder inner;
        Canvas::point(1, 2, tint);
        EXPECT_EQ(inner.calls.size(), 1u);
    }
    EXPECT_EQ(canvasRecorder, &outer);
    EXPECT_TRUE(outer.empty());
    // Also needed for later tests: the global must not keep pointing at the local vector after
    // this test returns.
    canvasRecorder = nullptr;
    Canvas::point(1, 2, tint); // draws, records nowhere
    EXPECT_TRUE(outer.empty());
}

TEST(Canvas, DarkenedAndBrightenedStopAtTheEnds)
{
    // Each channel stops at its limit by itself and alpha is left alone: 30 - 40 gives 0 and 255 -
    // 40 gives 215, while alpha stays 7.
    EXPECT_EQ(darkened(sf::Color(100, 30, 255, 7), 40), sf::Color(60, 0, 215, 7));
    // Here 230 + 40 would be 270 and stops at 255 rather than wrapping round to 14.
    EXPECT_EQ(brightened(sf::Color(100, 230, 0, 7), 40), sf::Color(140, 255, 40, 7));
    // A negative amount works the other way: 5 - (-10) gives 15.
    EXPECT_EQ(darkened(sf::Color(5, 5, 5), -10), sf::Color(15, 15, 15));
}

using E = Expected;

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryKind, CanvasKinds, ::testing::Values(
    CanvasRow{"frame", Needs::ownSheet, [](SpriteSheet* s) { Canvas::frame(s, 1, 2, 3); },
              E{.x = 1, .y = 2, .frame = 3, .colour = sf::Color::White}},
    CanvasRow{"tinted", Needs::ownSheet, [](SpriteSheet* s) { Canvas::tinted(s, 1, 2, 3, tint); },
              E{.x = 1, .y = 2, .frame = 3, .colour = tint}},
    CanvasRow{"rotated", Needs::ownSheet, [](SpriteSheet* s) { Canvas::rotated(s, 1, 2, 3, 45.0f, tint, 6, -7); },
              E{.x = 1, .y = 2, .frame = 3, .colour = tint, .angle = 45.0f, .ox = 6, .oy = -7}},
    CanvasRow{"scaled", Needs::ownSheet, [](SpriteSheet* s) { Canvas::scaled(s, 1, 2, 150, 50, 3, tint); },
              E{.x = 1, .y = 2, .w = 150, .h = 50, .frame = 3, .colour = tint}},
    CanvasRow{"scaledTinted", Needs::ownSheet, [](SpriteSheet* s) { Canvas::scaledTinted(s, 1, 2, 150, 50, 3, tint); },
              E{.x = 1, .y = 2, .w = 150, .h = 50, .frame = 3, .colour = tint}},
    CanvasRow{"scaledRotated", Needs::ownSheet,
              [](SpriteSheet* s) { Canvas::scaledRotated(s, 1, 2, 150, 50, 3, 90.0f, tint); },
              E{.x = 1, .y = 2, .w = 150, .h = 50, .frame = 3, .colour = tint, .angle = 90.0f}},
    CanvasRow{"scaledRotatedCentre", Needs::ownSheet,
              [](SpriteSheet* s) { Canvas::scaledRotatedCentre(s, 1, 2, 150, 50, 3, 90.0f, tint); },
              E{.x = 1, .y = 2, .w = 150, .h = 50, .frame = 3, .colour = tint, .angle = 90.0f}},
    CanvasRow{"sized", Needs::ownSheet, [](SpriteSheet* s) { Canvas::sized(s, 1, 2, 40, 30, 3); },
              E{.x = 1, .y = 2, .w = 40, .h = 30, .frame = 3, .colour = sf::Color::White}},
    CanvasRow{"sized", Needs::ownSheet, [](SpriteSheet* s) { Canvas::sized(s, 1, 2, 40, 30, 3, tint); },
              E{.x = 1, .y = 2, .w = 40, .h = 30, .frame = 3, .colour = tint}},
    CanvasRow{"twoTone", Needs::ownSheet, [](SpriteSheet* s) { Canvas::twoTone(s, 1, 2, 3, tint, other, 30.0f, 4, 5); },
              E{.x = 1, .y = 2, .frame = 3, .colour = tint, .second = other, .angle = 30.0f, .ox = 4, .oy = 5}},
    CanvasRow{"shaderTinted", Needs::ownSheet, [](SpriteSheet* s) { Canvas::shaderTinted(s, 1, 2, 3, tint); },
              E{.x = 1, .y = 2, .frame = 3, .colour = tint}},
    CanvasRow{"exhaust", Needs::exhaustSlot, [](SpriteSheet*) { Canvas::exhaust(1, 2, 3, 60.0f, 4, 5, tint); },
              E{.x = 1, .y = 2, .frame = 3, .colour = tint, .angle = 60.0f, .ox = 4, .oy = 5}},
    CanvasRow{"stretched", Needs::ownSheet, [](SpriteSheet* s) { Canvas::stretched(s, 1, 2, 40, 30, 3, tint); },
              E{.x = 1, .y = 2, .w = 40, .h = 30, .frame = 3, .colour = tint}},
    CanvasRow{"stretchedRotated", Needs::barSlot, [](SpriteSheet*) { Canvas::stretchedRotated(1, 2, 40, 30, 3, tint, 15.0f); },
              E{.x = 1, .y = 2, .w = 40, .h = 30, .frame = 3, .colour = tint, .angle = 15.0f}},
    CanvasRow{"tile", Needs::ownSheet, [](SpriteSheet* s) { Canvas::tiles(s, {Canvas::Tile{1, 2, 3, tint}}); },
              E{.x = 1, .y = 2, .frame = 3, .colour = tint}},
    CanvasRow{"point", Needs::nothing, [](SpriteSheet*) { Canvas::point(1, 2, tint); },
              E{.x = 1, .y = 2, .colour = tint}},
    CanvasRow{"dot", Needs::nothing, [](SpriteSheet*) { Canvas::dot(1, 2, 3, tint); },
              E{.x = 1, .y = 2, .w = 3, .colour = tint}},
    CanvasRow{"line", Needs::nothing, [](SpriteSheet*) { Canvas::line(1, 2, 30, 40, tint); },
              E{.x = 1, .y = 2, .w = 30, .h = 40, .colour = tint}},
    CanvasRow{"box", Needs::nothing, [](SpriteSheet*) { Canvas::box(1, 2, 30, 40, true, tint); },
              E{.x = 1, .y = 2, .w = 30, .h = 40, .colour = tint, .filled = true}},
    CanvasRow{"rect", Needs::nothing, [](SpriteSheet*) { Canvas::rect(1, 2, 30, 40, tint, false); },
              E{.x = 1, .y = 2, .w = 30, .h = 40, .colour = tint}},
    CanvasRow{"vertices", Needs::nothing, [](SpriteSheet*) { Canvas::vertices(twoLines()); },
              E{.vertices = 4}},
    CanvasRow{"text", Needs::nothing, [](SpriteSheet*) { Canvas::text(1, 2, tint, true, "Hi"); },
              E{.x = 1, .y = 2, .colour = tint, .shadow = true, .text = "Hi"}},
    CanvasRow{"textCentered", Needs::nothing, [](SpriteSheet*) { Canvas::textCentered(1, 2, tint, false, "Hi"); },
              E{.x = 1, .y = 2, .colour = tint, .text = "Hi"}},
    CanvasRow{"textCenteredIn", Needs::nothing, [](SpriteSheet*) { Canvas::textCenteredIn(1, 2, 80, tint, true, "Hi"); },
              E{.x = 1, .y = 2, .w = 80, .colour = tint, .shadow = true, .text = "Hi"}},
    CanvasRow{"smallTextCentered", Needs::nothing, [](SpriteSheet*) { Canvas::smallTextCentered(1, 2, tint, "Hi"); },
              E{.x = 1, .y = 2, .colour = tint, .text = "Hi"}},
    CanvasRow{"textScaled", Needs::nothing, [](SpriteSheet*) { Canvas::textScaled(1, 2, 150, 50, tint, true, "Hi"); },
              E{.x = 1, .y = 2, .w = 150, .h = 50, .colour = tint, .shadow = true, .text = "Hi"}},
    CanvasRow{"batchedText", Needs::batcherSheet,
              [](SpriteSheet* s) {
                  // The batcher lives only inside this function, so it is gone before the record
                  // is checked. The record must still name the sheet it was built on, and its
                  // destruction must add no second record.
                  CGraphicsBatcher glyphs(s);
                  Canvas::batchText(glyphs, 1, 2, "Hi", tint);
              },
              E{.x = 1, .y = 2, .colour = tint, .text = "Hi"}}),
    [](const ::testing::TestParamInfo<CanvasRow>& info) {
        // Test names must be unique within the suite, and "sized" occurs twice; the index tells
        // them apart as sized7 and sized8.
        return std::string(info.param.what) + std::to_string(info.index);
    });
// clang-format on

} // namespace
