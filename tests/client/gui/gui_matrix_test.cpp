// The matrix: its size from the grid, the run from start to stop with its
// callbacks, the cell writes, rectangles and lines, and what it draws.

#include "gui_test_support.h"

#include "client/audio/audio_hooks.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget_matrix.h"
#include "client/gui/window/gui_window.h"
#include "client/runtime/log.h"
#include "support/gui_events.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace CVAClient;
using guitest::colourText;

// Builds matrix widgets, drives them by calling draw directly or, for clicks, by whole frames with
// mouse events, and compares the packed cells and the recorded drawing with expected values.
// Starting a matrix only asks for a run: the next draw carries it out, and until then writes are
// refused, so makeRunning starts and draws once before handing a matrix over. The rectangles drawn
// arrive in sink_ as texts of the form "x y width height colour". The sink grows until it is
// cleared, so a test either clears it before the draw it looks at or reads the last entry.
const sf::Color matrixRed(255, 0, 0);

// Numbers the widgets through made_, so that one test can hold several running matrices under
// different names on the same layer.
class GuiMatrixTest : public guitest::GuiDrawingFixture {
protected:
    // A started 10 x rows grid of 1 x 1 cells at (0, 0).
    GuiWidgetMatrix* makeRunning(int columns = 10, int rows = 10)
    {
        auto* matrix = Gui::create<GuiWidgetMatrix>("mtxTest" + std::to_string(++made_), Gui::layer(0));
        // A visible background would add a rectangle of its own to the cells' rectangles in the
        // sink.
        withoutBackground(matrix);
        matrix->setDimension(columns, rows);
        matrix->start();
        // This first draw makes the matrix ready. Without it the writes of the tests would be
        // refused.
        matrix->draw(0.0f);
        return matrix;
    }

    static void withoutBackground(GuiWidgetMatrix* matrix)
    {
        // The slot's own colour counts only while the slot does not follow the theme, so the
        // transparent colour alone would not be enough.
        matrix->getColorizable()->setBackgroundUseTheme(false);
        matrix->getColorizable()->setBackground(sf::Color::Transparent);
    }

    // The indices holding the colour.
    static std::set<std::size_t> cellsOf(GuiWidgetMatrix* matrix, const sf::Color& colour)
    {
        // A set makes the comparison independent of the order in which cells were written. Cells
        // hold colours packed into one integer, hence toInteger on the other side, and alpha takes
        // part in the match.
        std::set<std::size_t> found;
        const std::vector<std::uint32_t>& cells = matrix->getCells();
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == colour.toInteger())
                found.insert(i);
        return found;
    }

    int made_ = 0;
};

TEST_F(GuiMatrixTest, TheSizeFollowsTheGrid)
{
    auto* matrix = Gui::create<GuiWidgetMatrix>("mtxBoard", Gui::layer(0));
    EXPECT_EQ(matrix->getSize(), std::make_pair(0, 0));
    matrix->setDimension(10, 18);
    matrix->setCellSize(25, 25);
    matrix->setSpacing(1);
    // Spacing lies between the cells and also along both outer edges: 10 * 25 + 11 * 1 = 261 wide
    // and 18 * 25 + 19 * 1 = 469 high.
    EXPECT_EQ(matrix->getSize(), std::make_pair(261, 469));
    // Sizes set from outside have no effect, because the size is derived from the grid, cell size
    // and spacing.
    matrix->setSize(5, 5);
    matrix->setWidth(7);
    EXPECT_EQ(matrix->getSize(), std::make_pair(261, 469));
    EXPECT_EQ(matrix->getCells().size(), 180u);
    EXPECT_EQ(matrix->getCells().front(), sf::Color(0, 0, 0, 255).toInteger());
    EXPECT_EQ(matrix->getDebugText(), "[matrix:mtxBoard]");
    // The frame and the theme's background around a grid.
    sink_.calls.clear();
    matrix->draw(0.0f);
    // The matrix has not been started, so the background is the only rectangle and none of the 180
    // cells is drawn. It sits one pixel below the widget's own y of 0.
    EXPECT_EQ(sink_.of("rect"), std::vector<std::string>{"0 1 261 469 " + colourText(Gui::theme.background)});

    // Negative dimensions count as 0; any other grid is taken as asked,
    // a large one too (4097 x 4096 cells).
    matrix->setDimension(-1, 5);
    // Only the negative side is raised to 0; the rows keep their 5, and 0 * 5 leaves no cells.
    EXPECT_EQ(matrix->getColumns(), 0);
    EXPECT_EQ(matrix->getRows(), 5);
    EXPECT_TRUE(matrix->getCells().empty());
    matrix->setDimension(4097, 4096);
    EXPECT_EQ(matrix->getColumns(), 4097);
    EXPECT_EQ(matrix->getRows(), 4096);
    // That is 16,781,312 cells, about 67 MB at four bytes each.
    EXPECT_EQ(matrix->getCells().size(), 4097u * 4096u);
    matrix->setDimension(0, 0);
    EXPECT_TRUE(matrix->getCells().empty());
}

TEST_F(GuiMatrixTest, TheRunFromStartToStop)
{
    // Not taken from makeRunning, since the callbacks have to be in place before the draw that
    // carries out the start.
    auto* matrix = Gui::create<GuiWidgetMatrix>("mtxRun", Gui::layer(0));
    withoutBackground(matrix);
    matrix->setDimension(2, 2);
    matrix->setCellSize(3, 3);
    matrix->setSpacing(1);
    std::vector<std::string> calls;
    // Writes are already accepted inside the start callback, and the same draw shows them: the
    // four red cells checked below come from this fill.
    matrix->setOnMatrixStart([&](GuiWidgetMatrix* m, float&) {
        calls.push_back("start");
        m->fill(matrixRed);
    });
    matrix->setOnMatrixUpdate([&](GuiWidgetMatrix*, float&) { calls.push_back("update"); });
    matrix->setOnMatrixStop([&](GuiWidgetMatrix*, float&) { calls.push_back("stop"); });

    // Before the start nothing can be written.
    matrix->fill(sf::Color::Green);
    EXPECT_TRUE(cellsOf(matrix, sf::Color::Green).empty());
    matrix->start();
    sink_.calls.clear();
    matrix->draw(0.0f);
    EXPECT_TRUE(matrix->isReady());
    EXPECT_EQ(cellsOf(matrix, matrixRed).size(), 4u);
    const std::string red = colourText(matrixRed);
    // Column by column, one pixel below the row's place.
    EXPECT_EQ(sink_.of("rect"), (std::vector<std::string>{"1 2 3 3 " + red, "1 6 3 3 " + red, "5 2 3 3 " + red,
                                                         "5 6 3 3 " + red}));

    matrix->stop();
    sink_.calls.clear();
    matrix->draw(0.0f);
    // A stop also waits for the next draw. That draw still runs the update and shows the cells,
    // then calls the stop callback and ends the ready state; the draw after it shows nothing.
    EXPECT_EQ(sink_.of("rect").size(), 4u);
    EXPECT_FALSE(matrix->isReady());
    sink_.calls.clear();
    matrix->draw(0.0f);
    EXPECT_TRUE(sink_.of("rect").empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "stop"}));
    // After the stop writes are refused again; the cells stay.
    matrix->fill(sf::Color::Green);
    EXPECT_EQ(cellsOf(matrix, matrixRed).size(), 4u);

    // A grid with a zero cell size never becomes ready.
    matrix->setCellSize(0, 3);
    matrix->start();
    matrix->draw(0.0f);
    EXPECT_FALSE(matrix->isReady());
}

TEST_F(GuiMatrixTest, AlphaModesDecideWhichCellsShow)
{
    // Two cells side by side, one with alpha 0 and one with alpha 200, are enough to tell the
    // modes apart.
    GuiWidgetMatrix* matrix = makeRunning(2, 1);
    matrix->setCell(sf::Color(1, 2, 3, 0), 0, 0);
    matrix->setCell(sf::Color(4, 5, 6, 200), 1, 0);
    struct Row {
        bool cellAlpha;
        std::uint8_t alpha;
        std::vector<std::string> rects;
    };
    // With cellAlpha set, each cell uses its own alpha, and the one with 0 is left out. Without
    // it, the given alpha replaces that of the cells: 0 hides both, while 90 shows even the cell
    // whose own alpha is 0.
    const Row rows[] = {
        {true, 255, {"1 1 1 1 " + colourText(sf::Color(4, 5, 6, 200))}},
        {false, 0, {}},
        {false, 90, {"0 1 1 1 " + colourText(sf::Color(1, 2, 3, 90)), "1 1 1 1 " + colourText(sf::Color(4, 5, 6, 90))}},
    };
    for (const Row& row : rows) {
        matrix->setAlphaMode(row.cellAlpha, row.alpha);
        sink_.calls.clear();
        matrix->draw(0.0f);
        EXPECT_EQ(sink_.of("rect"), row.rects) << row.cellAlpha << " " << int(row.alpha);
    }
}

TEST_F(GuiMatrixTest, CellWritesLandOnTheirIndices)
{
    struct Row {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; matrixRed is a
        // constant of the namespace.
        void (*write)(GuiWidgetMatrix*);
        std::set<std::size_t> cells;
    };
    // On this 10 x 10 grid a cell's index is row * 10 + column, so cell 3,2 is 23. Only the index
    // is checked against the end: column 12 of row 0 lands on 12, in the next row, while row 10
    // gives 100 and is dropped. The shallow line shows that heights are cut and not rounded: at x
    // = 3 the exact height is 0.75, yet the cell is 3 and not 13. The rectangle with sides of
    // 4000000000 has to be clipped before looping, or it would practically never end.
    const Row rows[] = {
        {"cell 3,2", [](GuiWidgetMatrix* m) { m->setCell(matrixRed, 3, 2); }, {23}},
        {"cell 12,0 wraps", [](GuiWidgetMatrix* m) { m->setCell(matrixRed, 12, 0); }, {12}},
        {"cell past the last row", [](GuiWidgetMatrix* m) { m->setCell(matrixRed, 0, 10); }, {}},
        {"cell at a huge row", [](GuiWidgetMatrix* m) { m->setCell(matrixRed, 5, 4294967295u); }, {}},
        {"index", [](GuiWidgetMatrix* m) { m->setCellAt(matrixRed, 99); }, {99}},
        {"run stops at the end",
         [](GuiWidgetMatrix* m) { m->setCells(std::vector<sf::Color>(5, matrixRed), 97ull); },
         {97, 98, 99}},
        {"run beyond the grid", [](GuiWidgetMatrix* m) { m->setCells(std::vector<sf::Color>(5, matrixRed), 100ull); }, {}},
        {"run by cell", [](GuiWidgetMatrix* m) { m->setCells(std::vector<sf::Color>(2, matrixRed), 9u, 0u); }, {9, 10}},
        {"rectangle wraps into the next row",
         [](GuiWidgetMatrix* m) { m->drawRectangle(matrixRed, 8, 0, 4, 1, true); },
         {8, 9, 10, 11}},
        {"rectangle border",
         [](GuiWidgetMatrix* m) { m->drawRectangle(matrixRed, 1, 1, 3, 3, false); },
         {11, 12, 13, 21, 23, 31, 32, 33}},
        {"rectangle filled", [](GuiWidgetMatrix* m) { m->drawRectangle(matrixRed, 1, 1, 2, 2, true); }, {11, 12, 21, 22}},
        {"rectangle of width 0", [](GuiWidgetMatrix* m) { m->drawRectangle(matrixRed, 1, 1, 0, 3, true); }, {}},
        {"rectangle past the end",
         [](GuiWidgetMatrix* m) { m->drawRectangle(matrixRed, 8, 9, 4000000000u, 4000000000u, true); },
         {98, 99}},
        {"line (5,5)-(15,15) clipped", [](GuiWidgetMatrix* m) { m->drawLine(matrixRed, 5, 5, 15, 15); },
         {55, 66, 77, 88, 99}},
        {"vertical line", [](GuiWidgetMatrix* m) { m->drawLine(matrixRed, 3, 0, 3, 4); }, {3, 13, 23, 33, 43}},
        {"anti-diagonal", [](GuiWidgetMatrix* m) { m->drawLine(matrixRed, 4, 0, 0, 4); }, {4, 13, 22, 31, 40}},
        {"equal points", [](GuiWidgetMatrix* m) { m->drawLine(matrixRed, 2, 2, 2, 2); }, {22}},
        {"shallow line", [](GuiWidgetMatrix* m) { m->drawLine(matrixRed, 0, 0, 4, 1); }, {0, 1, 2, 3, 14}},
        {"line from outside", [](GuiWidgetMatrix* m) { m->drawLine(matrixRed, -2, 0, 1, 0); }, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh matrix for each row, so that red cells of an earlier row cannot count for a
        // later one.
        GuiWidgetMatrix* matrix = makeRunning();
        row.write(matrix);
        EXPECT_EQ(cellsOf(matrix, matrixRed), row.cells);
    }

    // The diagonal from (5, 5) to (15, 15) on a grid large enough has 11 cells.
    GuiWidgetMatrix* large = makeRunning(20, 20);
    large->drawLine(matrixRed, 5, 5, 15, 15);
    std::set<std::size_t> diagonal;
    // With 20 columns the cell (i, i) has the index 21 * i, from 105 to 315.
    for (std::size_t i = 5; i <= 15; ++i)
        diagonal.insert(i * 20 + i);
    EXPECT_EQ(cellsOf(large, matrixRed), diagonal);

    // Frozen, nothing is written.
    GuiWidgetMatrix* frozen = makeRunning();
    // Frozen only after it is running, so the refusal comes from the freeze and not from a missing
    // start.
    frozen->setFrozen(true);
    frozen->fill(matrixRed);
    frozen->setCell(matrixRed, 1, 1);
    EXPECT_TRUE(cellsOf(frozen, matrixRed).empty());
}

TEST_F(GuiMatrixTest, TheGridCanChangeFromTheUpdateButNotWhileDrawing)
{
    GuiWidgetMatrix* matrix = makeRunning(2, 2);
    // Set after makeRunning's draw, so the callback first runs in the draw below, which must
    // already use the new cell size.
    matrix->setOnMatrixUpdate([](GuiWidgetMatrix* m, float&) { m->setCellSize(4, 4); });
    matrix->draw(0.0f);
    EXPECT_EQ(matrix->getCellWidth(), 4);
    // The sink still holds the 1 x 1 cells of the first draw, so the newest entry is read. Its
    // text begins "4 5 4 4"; the search from position 3 finds the space after y, and the three
    // characters behind it are width and height.
    EXPECT_EQ(sink_.of("rect").back().substr(sink_.of("rect").back().find(' ', 3) + 1, 3), "4 4");
    matrix->setCellSize(2, 2);
    EXPECT_EQ(matrix->getCellWidth(), 2);
}

TEST_F(GuiMatrixTest, AClickPlaysTheSoundAndCallsBack)
{
    std::vector<std::string> sounds;
    AudioHooks::setObserverForTesting([&sounds](const AudioHooks::Call& call) {
        // Other audio calls reach the observer too and are ignored.
        if (call.entry == "Audio::playSound")
            sounds.push_back(call.text);
    });
    auto* window = makeWindow("wndMatrix", 10, 10, 100, 100);
    auto* matrix = Gui::create<GuiWidgetMatrix>("mtxClick", window);
    matrix->setDimension(4, 4);
    matrix->setCellSize(5, 5);
    int clicks = 0;
    matrix->setOnMatrixClick([&clicks](GuiWidgetMatrix*, GuiEvent&) { ++clicks; });
    // Mouse events carry screen positions, so the window's offset must be included. Three pixels
    // in is inside the first 5 x 5 cell.
    const int x = matrix->getX(true) + 3;
    const int y = matrix->getY(true) + 3;
    frame(testsupport::events::press(x, y));
    frame(testsupport::events::release(x, y));
    // The matrix was never started, so clicks do not depend on a run.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"sound_click1"});
    matrix->setMute(true);
    frame(testsupport::events::press(x, y));
    frame(testsupport::events::release(x, y));
    EXPECT_EQ(clicks, 2);
    // Muting drops only the sound; the callback has still run a second time.
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(GuiMatrixTest, TheRegistryMakesMatrices)
{
    GuiWidget* widget = Gui::createWidget(GuiType::WidgetMatrix, "mtxMade", Gui::layer(0));
    // The registry returns the base type, so the cast is what proves that a matrix was made.
    ASSERT_NE(Gui::cast<GuiWidgetMatrix>(widget), nullptr);
    EXPECT_EQ(Gui::debugText(widget), "[matrix:mtxMade]");
}

} // namespace
