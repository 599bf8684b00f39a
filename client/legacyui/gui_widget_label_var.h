#pragma once
// A one-line label followed by a value it reads itself from a game variable
// at every draw: an int, a float, a character array, a string, or a pair of
// strings (label and value both live). It never owns the variables. A number
// is reformatted only when it changed, a text only when it differs, so an
// unchanged label costs one comparison per draw.
//
// Main thread only.

#include "client/legacyui/gui_widget_text.h"

#include <cstddef>

namespace CVClient {

enum LabelVarKind : int {
    LABELVAR_INT = 0,
    LABELVAR_FLOAT = 1,
    LABELVAR_CHARS = 2,
    LABELVAR_STRING_PAIR = 3,
    LABELVAR_STRING_PAIR_GREEN = 4,
    LABELVAR_FIXED = 5,
    LABELVAR_STRING = 6,
};

class GuiWidgetLabelVar : public GuiWidgetText {
public:
    // 1: an int without a label.
    GuiWidgetLabelVar(int x, int y, const int* value, sf::Color color, int ignored);
    // 2: a labelled int, its value valueOffset to the right.
    GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int valueOffset, sf::Color color,
                      sf::Color varColor, GuiWidget* parent);
    // 3: a string without a label, in valueColor.
    GuiWidgetLabelVar(int x, int y, const std::string* value, sf::Color valueColor, int ignored);
    // 4: a fixed value text (shown without the leading blank); centered is
    // kept and not used.
    GuiWidgetLabelVar(std::string label, int x, int y, int valueOffset, std::string valueText, sf::Color labelColor,
                      sf::Color valueColor, bool centered, bool shadow);
    // 5: a labelled string.
    GuiWidgetLabelVar(std::string label, int x, int y, const std::string* value, int valueOffset, sf::Color color,
                      sf::Color varColor, GuiWidget* parent, bool shadow);
    // 6: a live label and value, both green, at (-3, y) with the value 70 to
    // the right.
    GuiWidgetLabelVar(const std::string* label, int ignored1, int y, int ignored2, const std::string* value,
                      sf::Color color, int ignored3, int ignored4, int ignored5);
    // 7: a live label and value in live colours.
    GuiWidgetLabelVar(const std::string* label, int x, int y, int valueOffset, const std::string* value,
                      const sf::Color* labelColor, const sf::Color* valueColor, int ignored, bool shadow);
    // 8: an int, centred or not.
    GuiWidgetLabelVar(int x, int y, const int* value, sf::Color color, bool centered, int ignored);
    // 9: a float, always centred.
    GuiWidgetLabelVar(int x, int y, const float* value, sf::Color color, int ignored1, int ignored2);
    // 10: an int at (310, y).
    struct RightColumn {};
    GuiWidgetLabelVar(RightColumn, int ignored1, int y, const int* value, sf::Color color, int ignored2);
    // 11: a labelled character array (read up to its size).
    template <std::size_t N>
    GuiWidgetLabelVar(std::string label, int x, int y, const char (&value)[N], int valueOffset, sf::Color color,
                      sf::Color varColor, GuiWidget* parent)
        : GuiWidgetLabelVar(std::move(label), x, y, value, N, valueOffset, color, varColor, parent)
    {
    }
    // 12: a character array drawn at the label's own x.
    template <std::size_t N>
    GuiWidgetLabelVar(std::string label, int x, int y, const char (&value)[N], int ignored)
        : GuiWidgetLabelVar(std::move(label), x, y, value, N, ignored)
    {
    }
    // 13 and 14: a labelled int with the shadow flag, with and without a
    // parent.
    GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int valueOffset, sf::Color color,
                      sf::Color varColor, GuiWidget* parent, bool shadow);
    GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int valueOffset, sf::Color color,
                      sf::Color varColor, bool shadow);
    // 15: an int drawn at the label's own x.
    GuiWidgetLabelVar(std::string label, int x, int y, const int* value, int ignored);

    void setCentered(bool on) { centered = on; }

    void draw(float elapsed, int parentX, int parentY) override;
    // The hover test only, also while hidden.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    int valueOffset = 0;
    const char* boundChars = nullptr;
    // How many bytes of boundChars may be read.
    std::size_t boundCharsSize = 0;
    bool centered = false;
    bool shadow = false;
    const sf::Color* labelColorRef = nullptr;
    const sf::Color* valueColorRef = nullptr;
    sf::Color labelColor;
    sf::Color valueColor;
    const std::string* boundLabel = nullptr;
    const std::string* boundValue = nullptr;
    const int* boundInt = nullptr;
    const float* boundFloat = nullptr;
    std::string fixedLabel;
    std::string lastChars;
    std::string valueCache;
    int lastInt = 0;
    const std::string* boundString = nullptr;
    int valueKind = LABELVAR_INT;

private:
    // The base part: (x, y) in the parent with the text widget's colours, the
    // label as text; h 12 and w the label's width.
    GuiWidgetLabelVar(int kind, std::string label, int x, int y, sf::Color color, sf::Color varColor,
                      GuiWidget* parent);
    GuiWidgetLabelVar(std::string label, int x, int y, const char* value, std::size_t size, int valueOffset,
                      sf::Color color, sf::Color varColor, GuiWidget* parent);
    GuiWidgetLabelVar(std::string label, int x, int y, const char* value, std::size_t size, int ignored);
    // The int refresh of the number kinds.
    void showInt(int value);
};

} // namespace CVClient
