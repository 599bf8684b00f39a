#pragma once
// A canvas of coloured cells: columns x rows cells of one size with a gap
// between and around them, each holding one colour as sf::Color::toInteger
// (red in the highest byte, alpha in the lowest) at index row x columns +
// column. The widget's size follows from the grid; setSize and its kin do
// nothing.
//
// A run is started and stopped explicitly: start asks the next draw to
// check the grid (cells, rows, columns and cell sizes all non-zero) and
// call the start callback; then every draw calls the update callback and
// draws the cells; stop makes the next draw the last, followed by the stop
// callback. Cells can be written only while the run is on, outside the
// drawing step and while not frozen; other writes are ignored, as are cells
// outside the grid. Indices are computed in 64 bits, so a huge or negative
// column or row never wraps onto a valid cell; negative dimensions count as
// 0 and a grid above 16 777 216 cells is refused with a warning.

#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidgetMatrix : public GuiWidget {
public:
    using ClickCallback = std::function<void(GuiWidgetMatrix*, GuiEvent&)>;
    using FrameCallback = std::function<void(GuiWidgetMatrix*, float&)>;

    explicit GuiWidgetMatrix(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetMatrix() override;

    void setSize(const std::int32_t& width, const std::int32_t& height) override;
    void setHeight(const std::int32_t& height) override;
    std::int32_t getHeight() const override;
    void setWidth(const std::int32_t& width) override;
    std::int32_t getWidth() const override;
    std::string getDebugText() const override;
    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;

    // --- Grid. Each is refused while the cells are being drawn.
    // Refills the grid with opaque black.
    void setDimension(const int& columns, const int& rows);
    void setCellSize(const int& width, const int& height);
    void setSpacing(const int& spacing);
    void setAlphaMode(const bool& cellAlpha, const std::uint8_t& alpha);
    bool usesCellAlpha() const { return cellAlpha_; }
    std::uint8_t getAlpha() const { return alpha_; }
    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    int getCellWidth() const { return cellWidth_; }
    int getCellHeight() const { return cellHeight_; }
    int getSpacing() const { return spacing_; }
    bool isReady() const { return ready_; }
    bool isDrawing() const { return drawing_; }
    void setFrozen(const bool& value) { frozen_ = value; }
    bool isFrozen() const { return frozen_; }
    // Inverts the frozen flag; the new value.
    bool toggleFrozen()
    {
        frozen_ = !frozen_;
        return frozen_;
    }
    // Not ready, drawing or frozen.
    bool isReadOnly() const { return !ready_ || drawing_ || frozen_; }
    std::vector<std::uint32_t>& getCells() { return cells_; }
    std::vector<std::uint32_t> getCellsCopy() const { return cells_; }

    // Only when idle and not drawing.
    void start();
    // Only when ready and not drawing.
    void stop();

    // --- Cell writes, ignored while read-only.
    // Every cell, in cell order, a colour drawn uniformly from the whole
    // 32-bit range (so alpha is random too).
    void randomize();
    void fill(const sf::Color& colour);
    void setCell(const sf::Color& colour, const unsigned& column, const unsigned& row);
    void setCell(const std::uint32_t& colour, const unsigned& column, const unsigned& row);
    void setCellAt(const sf::Color& colour, const std::uint64_t& index);
    void setCellAt(const std::uint32_t& colour, const std::uint64_t& index);
    // A run of colours into consecutive indices, stopping at the last cell.
    void setCells(const std::vector<std::uint32_t>& colours, const unsigned& column, const unsigned& row);
    void setCells(const std::vector<std::uint32_t>& colours, const std::uint64_t& index);
    void setCells(const std::vector<sf::Color>& colours, const unsigned& column, const unsigned& row);
    void setCells(const std::vector<sf::Color>& colours, const std::uint64_t& index);
    // Border cells only unless filled; a rectangle past the right edge goes
    // on at the start of the next row, cells past the last are skipped.
    void drawRectangle(const sf::Color& colour, const unsigned& column, const unsigned& row, const unsigned& width,
                       const unsigned& height, const bool& filled);
    // The cells from the first end point to the second, both included,
    // stepping along the longer span; cells outside the grid are skipped.
    void drawLine(const sf::Color& colour, const int& column1, const int& row1, const int& column2, const int& row2);

    void setOnMatrixClick(ClickCallback callback) { onMatrixClick_ = std::move(callback); }
    void setOnMatrixStart(FrameCallback callback) { onMatrixStart_ = std::move(callback); }
    void setOnMatrixStop(FrameCallback callback) { onMatrixStop_ = std::move(callback); }
    void setOnMatrixUpdate(FrameCallback callback) { onMatrixUpdate_ = std::move(callback); }
    ClickCallback getOnMatrixClick() const { return onMatrixClick_; }
    FrameCallback getOnMatrixStart() const { return onMatrixStart_; }
    FrameCallback getOnMatrixStop() const { return onMatrixStop_; }
    FrameCallback getOnMatrixUpdate() const { return onMatrixUpdate_; }

private:
    void writeAt(const std::uint32_t& colour, const std::uint64_t& index);
    void writeRun(const std::vector<std::uint32_t>& colours, const std::uint64_t& index);
    std::uint64_t indexOf(const std::uint64_t& column, const std::uint64_t& row) const;

    std::vector<std::uint32_t> cells_;
    bool drawing_ = false;
    bool frozen_ = false;
    int rows_ = 0;
    bool ready_ = false;
    bool startPending_ = false;
    bool stopPending_ = false;
    int columns_ = 0;
    ClickCallback onMatrixClick_;
    FrameCallback onMatrixStart_;
    FrameCallback onMatrixStop_;
    FrameCallback onMatrixUpdate_;
    bool cellAlpha_ = true;
    std::uint8_t alpha_ = 255;
    int cellHeight_ = 1;
    int cellWidth_ = 1;
    int spacing_ = 0;
};

} // namespace CVAClient
