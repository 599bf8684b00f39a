/*
 * Keeps a grid of coloured cells, derives the widget's size from it and runs a start, update,
 * paint and stop cycle inside draw. start and stop only leave a request; draw acts on it, so a
 * hidden matrix or one with another compositor than Simple does not move on. The cell writers
 * first ask isReadOnly, so their writes count from the start callback until the stop callback has
 * returned. Clicks take a separate path through execute and need no run.
 */
#include "client/gui/widget/gui_widget_matrix.h"

#include "client/audio/audio.h"
#include "client/gui/feature/gui_feature_accessible.h"
#include "client/gui/feature/gui_feature_clickable.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui.h"
#include "client/gui/gui_profiler.h"
#include "trellum/random.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace CVAClient {
namespace {

// spacing + (spacing + cell) x count, held within the int range.
std::int32_t extent(int spacing, int cell, int count)
{
    // Widened before the sum and the product, so that neither can wrap as an int. With spacing 1,
    // cell 10 and count 3 the result is 1 + 11 x 3 = 34: three cells and four gaps.
    const std::int64_t value =
        static_cast<std::int64_t>(spacing) + (static_cast<std::int64_t>(spacing) + cell) * count;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::vector<std::uint32_t> toIntegers(const std::vector<sf::Color>& colours)
{
    std::vector<std::uint32_t> values;
    values.reserve(colours.size());
    for (const sf::Color& colour : colours)
        values.push_back(colour.toInteger());
    return values;
}

} // namespace

GuiWidgetMatrix::GuiWidgetMatrix(const std::string& name, GuiWidget* parent) : GuiWidget(name, parent)
{
    getAccessible()->setEnabled(true);
    getClickable()->setEnabled(true);
    getColorizable()->setEnabled(true);
    setEnabled(true, false);
    type_ = GuiType::WidgetMatrix;
    setVisible(true, false);
}

GuiWidgetMatrix::~GuiWidgetMatrix()
{
    onMatrixClick_ = nullptr;
    onMatrixStart_ = nullptr;
    onMatrixStop_ = nullptr;
    onMatrixUpdate_ = nullptr;
    cells_.clear();
}

// The size has no setter of its own: change it through setDimension, setCellSize or setSpacing.
void GuiWidgetMatrix::setSize(const std::int32_t&, const std::int32_t&) {}
void GuiWidgetMatrix::setHeight(const std::int32_t&) {}
void GuiWidgetMatrix::setWidth(const std::int32_t&) {}
// Worked out on each call, so a change of grid, cell size or spacing shows at once and there is no
// stored size to refresh.
std::int32_t GuiWidgetMatrix::getHeight() const { return extent(spacing_, cellHeight_, rows_); }
std::int32_t GuiWidgetMatrix::getWidth() const { return extent(spacing_, cellWidth_, columns_); }
std::string GuiWidgetMatrix::getDebugText() const { return "[matrix:" + name_ + "]"; }

void GuiWidgetMatrix::setDimension(const int& columns, const int& rows)
{
    if (drawing_)
        return;
    // A negative count is taken as 0: multiplied as given, it asked for a
    // cell vector of billions of entries and ended the client.
    const int c = std::max(columns, 0);
    const int r = std::max(rows, 0);
    // The product of two ints can pass the int range, so it is taken in 64 bits.
    const std::int64_t count = static_cast<std::int64_t>(c) * r;
    columns_ = c;
    rows_ = r;
    // The old contents are lost even when the size stays the same. Opaque black is 0x000000FF, not
    // 0; a 0 would have zero alpha and draw would skip the cell when cell alpha is in use.
    cells_.assign(static_cast<std::size_t>(count), sf::Color(0, 0, 0, 255).toInteger());
}

void GuiWidgetMatrix::setCellSize(const int& width, const int& height)
{
    if (drawing_)
        return;
    cellWidth_ = width;
    cellHeight_ = height;
}

void GuiWidgetMatrix::setSpacing(const int& spacing)
{
    if (!drawing_)
        spacing_ = spacing;
}

void GuiWidgetMatrix::setAlphaMode(const bool& cellAlpha, const std::uint8_t& alpha)
{
    // Takes effect when the cells are painted; the stored colours keep their own alpha, so
    // switching back to cell alpha restores it.
    cellAlpha_ = cellAlpha;
    alpha_ = alpha;
}

void GuiWidgetMatrix::start()
{
    // Ignored during a run, so a running matrix has to be stopped, and drawn once more, before it
    // can start again.
    if (drawing_ || ready_)
        return;
    startPending_ = true;
    // draw leaves stopPending_ set when a run ends. Without this reset the next run would stop
    // after its first painted frame.
    stopPending_ = false;
}

void GuiWidgetMatrix::stop()
{
    // A start that no draw has taken up yet is not cancelled here, because ready_ is still false
    // then.
    if (drawing_ || !ready_)
        return;
    startPending_ = false;
    stopPending_ = true;
}

std::uint64_t GuiWidgetMatrix::indexOf(const std::uint64_t& column, const std::uint64_t& row) const
{
    // Both below 2^32 and columns below 2^31: no 64-bit wrap.
    return row * static_cast<std::uint64_t>(columns_) + column;
}

void GuiWidgetMatrix::writeAt(const std::uint32_t& colour, const std::uint64_t& index)
{
    // The one bounds check for single cells. It tests the index, not the column: with 10 columns,
    // column 12 of row 0 is index 12, which is column 2 of row 1.
    if (index < cells_.size())
        cells_[static_cast<std::size_t>(index)] = colour;
}

void GuiWidgetMatrix::writeRun(const std::vector<std::uint32_t>& colours, const std::uint64_t& index)
{
    if (isReadOnly() || index >= cells_.size())
        return;
    const std::size_t first = static_cast<std::size_t>(index);
    // Cuts the run at the last cell: 5 colours at index 8 of a 10-cell grid write 2. The test
    // above keeps first below the size, so the subtraction cannot wrap.
    const std::size_t count = std::min(colours.size(), cells_.size() - first);
    std::copy_n(colours.begin(), count, cells_.begin() + static_cast<std::ptrdiff_t>(first));
}

void GuiWidgetMatrix::fill(const sf::Color& colour)
{
    if (!isReadOnly())
        std::fill(cells_.begin(), cells_.end(), colour.toInteger());
}

void GuiWidgetMatrix::setCell(const sf::Color& colour, const unsigned& column, const unsigned& row)
{
    setCell(colour.toInteger(), column, row);
}

void GuiWidgetMatrix::setCell(const std::uint32_t& colour, const unsigned& column, const unsigned& row)
{
    if (!isReadOnly())
        writeAt(colour, indexOf(column, row));
}

void GuiWidgetMatrix::setCellAt(const sf::Color& colour, const std::uint64_t& index)
{
    setCellAt(colour.toInteger(), index);
}

void GuiWidgetMatrix::setCellAt(const std::uint32_t& colour, const std::uint64_t& index)
{
    if (!isReadOnly())
        writeAt(colour, index);
}

void GuiWidgetMatrix::setCells(const std::vector<std::uint32_t>& colours, const unsigned& column, const unsigned& row)
{
    writeRun(colours, indexOf(column, row));
}

void GuiWidgetMatrix::setCells(const std::vector<std::uint32_t>& colours, const std::uint64_t& index)
{
    writeRun(colours, index);
}

void GuiWidgetMatrix::setCells(const std::vector<sf::Color>& colours, const unsigned& column, const unsigned& row)
{
    writeRun(toIntegers(colours), indexOf(column, row));
}

void GuiWidgetMatrix::setCells(const std::vector<sf::Color>& colours, const std::uint64_t& index)
{
    writeRun(toIntegers(colours), index);
}

void GuiWidgetMatrix::randomize()
{
    if (isReadOnly())
        return;
    const Trellum::RandomRequest<unsigned int> request(0u, 0xFFFFFFFFu, 0);
    for (std::uint32_t& cell : cells_)
        cell = Trellum::randomRange<unsigned int>(request);
}

void GuiWidgetMatrix::drawRectangle(const sf::Color& colour, const unsigned& column, const unsigned& row,
                                    const unsigned& width, const unsigned& height, const bool& filled)
{
    if (isReadOnly())
        return;
    const std::uint32_t value = colour.toInteger();
    const std::uint64_t size = cells_.size();
    for (std::uint64_t j = 0; j < height; ++j) {
        // With 10 columns, a rectangle at column 8, row 0 and width 4 covers indices 8 to 11, then
        // 18 to 21 for the next row.
        const std::uint64_t rowStart = indexOf(column, row + j);
        // Every later row starts further on.
        if (rowStart >= size)
            break;
        // With a height of 1 the only row is an edge row, so it is drawn whole even when not
        // filled. A width or height of 0 draws nothing.
        const bool edgeRow = j == 0 || j + 1 == height;
        for (std::uint64_t i = 0; i < width && rowStart + i < size; ++i) {
            if (filled || edgeRow || i == 0 || i + 1 == width)
                cells_[static_cast<std::size_t>(rowStart + i)] = value;
        }
    }
}

void GuiWidgetMatrix::drawLine(const sf::Color& colour, const int& column1, const int& row1, const int& column2,
                               const int& row2)
{
    if (isReadOnly())
        return;
    const std::uint32_t value = colour.toInteger();
    const std::int64_t spanColumns = static_cast<std::int64_t>(column2) - column1;
    const std::int64_t spanRows = static_cast<std::int64_t>(row2) - row1;
    // One step per cell of the longer span, so the line has no gaps. From (0, 0) to (4, 2) there
    // are 4 steps, the columns run 0 to 4 and the rows are 0, 0, 1, 1, 2.
    const std::int64_t steps = std::max(std::llabs(spanColumns), std::llabs(spanRows));
    for (std::int64_t step = 0; step <= steps; ++step) {
        // Truncated toward zero, as C++ division does.
        const std::int64_t c = column1 + (steps == 0 ? 0 : step * spanColumns / steps);
        const std::int64_t r = row1 + (steps == 0 ? 0 : step * spanRows / steps);
        // Tested on column and row, since an index alone would let a column past the right edge
        // land in the next row. The loop goes on because a line may enter the grid later.
        if (c < 0 || r < 0 || c >= columns_ || r >= rows_)
            continue;
        writeAt(value, indexOf(static_cast<std::uint64_t>(c), static_cast<std::uint64_t>(r)));
    }
}

void GuiWidgetMatrix::execute(const float& elapsed)
{
    // Returns before consumeClick, so a disabled or hidden matrix does not take the click here.
    if (!isEnabled() || !isVisible())
        return;
    if (type_ == GuiType::WidgetMatrix)
        GuiProfiler::count(GuiProfiler::Phase::Execute);
    GuiFeatureClickable* clickable = getClickable();
    if (clickable->consumeClick()) {
        if (!mute_)
            Audio::playSound("sound_click1", 1.0f);
        if (onMatrixClick_) {
            // Called through a copy, because the callback may set another click callback and so
            // replace the function object while it runs. The frame callbacks in draw are copied
            // for the same reason.
            const ClickCallback callback = onMatrixClick_;
            callback(this, clickable->getEvent());
        }
    }
    GuiWidget::execute(elapsed);
}

void GuiWidgetMatrix::draw(const float& elapsed)
{
    if (!isVisible())
        return;
    if (type_ == GuiType::WidgetMatrix)
        GuiProfiler::count(GuiProfiler::Phase::Draw);
    GuiWidget::draw(elapsed);
    if (compositor_ != Compositor::Simple)
        return;
    // The frame callbacks take a float by reference, so they get this copy. A value changed by one
    // is seen by the later ones of the same draw, not by the caller.
    float t = elapsed;
    const std::int32_t x0 = getX(true);
    const std::int32_t y0 = getY(true);
    const std::int32_t w = getWidth();
    const std::int32_t h = getHeight();
    GuiFeatureColorizable* colours = getColorizable();
    const sf::Color c = colours->getCurrent(true, true, static_cast<bool>(onMatrixClick_));
    Gui::drawFrame(x0, y0, w, h, c);
    const sf::Color background = colours->getBackground();
    if (background.a != 0)
        Gui::drawRect(x0, y0 + 1, w, h, background);
    if (startPending_) {
        // The request is used up even if the grid fails the check; start must then be called again
        // once the grid is set up.
        startPending_ = false;
        // Set before the start callback, so that the callback can already write cells.
        ready_ = !cells_.empty() && rows_ != 0 && columns_ != 0 && cellHeight_ != 0 && cellWidth_ != 0;
        if (ready_ && onMatrixStart_) {
            const FrameCallback callback = onMatrixStart_;
            callback(this, t);
        }
    }
    if (!ready_ || cells_.empty())
        return;
    if (onMatrixUpdate_) {
        const FrameCallback callback = onMatrixUpdate_;
        callback(this, t);
    }
    // The update callback may have changed the grid.
    if (!ready_ || cells_.size() != static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_))
        return;
    // From here the grid setters and cell writers refuse changes, which keeps the size checked
    // above true for the loops.
    drawing_ = true;
    for (int column = 0; column < columns_; ++column) {
        for (int row = 0; row < rows_; ++row) {
            sf::Color cell(cells_[static_cast<std::size_t>(indexOf(column, row))]);
            if (!cellAlpha_)
                cell.a = alpha_;
            if (cell.a == 0)
                continue;
            // The extra pixel in y matches the offset of the background. With spacing 1 and cell
            // width 10, column 2 starts at x0 + 1 + 11 x 2 = x0 + 23.
            Gui::drawRect(x0 + spacing_ + (spacing_ + cellWidth_) * column,
                          y0 + spacing_ + (spacing_ + cellHeight_) * row + 1, cellWidth_, cellHeight_, cell);
        }
    }
    drawing_ = false;
    // A stop called from the start or update callback is met here in the same draw, after the
    // cells are painted.
    if (stopPending_) {
        if (onMatrixStop_) {
            const FrameCallback callback = onMatrixStop_;
            callback(this, t);
        }
        // Cleared after the callback, which can therefore still write cells but cannot call start
        // with effect.
        ready_ = false;
    }
}

} // namespace CVAClient
