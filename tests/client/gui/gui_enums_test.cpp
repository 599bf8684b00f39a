/*
 * Checks the exact text that toString gives for the values of the interface's enumerations, both
 * the named ones and numbers without a name. The test first gathers rows of a conversion, a number
 * and the expected text, then runs them all in one loop. The conversions are wrapped as functions
 * taking an int, so that rows of different enumerations fit in one vector. Named values are added
 * from lists in which the position is the number, while the fallbacks are added one by one.
 */
#include "client/gui/gui_enums.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace CVAClient;

struct Row {
    std::function<std::string(int)> text;
    // Kept as a plain int so that a row can also hold a number no enumerator has.
    int value;
    const char* expected;
};

// No parameter mentions Enum, so it cannot be deduced and the caller must name it, as in
// textOf<Input>().
template <typename Enum>
std::function<std::string(int)> textOf()
{
    // The cast picks the toString overload for Enum at compile time and lets unnamed numbers
    // through to its fallback.
    return [](int value) { return toString(static_cast<Enum>(value)); };
}

TEST(GuiEnumerations, EveryNamedValueAndTheFallbacks)
{
    std::vector<Row> rows;
    // An entry's index is the value it is checked against, so the lists must follow the numeric
    // order of the enumerators; one name put in or left out shifts all those after it.
    auto names = [&rows](std::function<std::string(int)> text, std::vector<const char*> expected) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // A null entry holds the place of a number without a name and adds no row.
            if (expected[i] != nullptr)
                rows.push_back({text, static_cast<int>(i), expected[i]});
        }
    };
    names(textOf<Alignment>(), {"AlignmentBottom", "AlignmentLeft", "AlignmentRight", "AlignmentTop"});
    names(textOf<AlignmentHorizontal>(), {"AlignmentHorizontalNone", "AlignmentHorizontalLeft",
                                          "AlignmentHorizontalCenter", "AlignmentHorizontalRight"});
    names(textOf<AlignmentVertical>(), {"AlignmentVerticalNone", "AlignmentVerticalTop", "AlignmentVerticalMiddle",
                                        "AlignmentVerticalBottom"});
    names(textOf<Compositor>(), {"CompositorNone", "CompositorSimple"});
    names(textOf<Direction>(), {"DirectionLeftToRight", "DirectionRightToLeft"});
    names(textOf<Font>(), {"FontGui", "FontMono", "FontSans", "FontSerif"});
    names(textOf<Input>(), {"InputNormal", "InputHover", "InputPressed", "InputFocus", "InputDisabled"});
    names(textOf<KeyboardButton>(), {"KeyboardButtonNone", "KeyboardButtonDown", "KeyboardButtonUp"});
    // Value 2 has no name here; the null keeps GuiLayerTooltip at 3 and GuiLayerCursor at 4. The
    // fallback for 2 is checked further down.
    names(textOf<GuiLayer>(), {"GuiLayerRoot", "GuiLayerWindow", nullptr, "GuiLayerTooltip", "GuiLayerCursor"});
    names(textOf<GuiMembership>(), {"GuiMembershipUnknown", "GuiMembershipBase", "GuiMembershipRoot",
                                    "GuiMembershipTooltip", "GuiMembershipWindow"});
    names(textOf<MouseButtonKey>(), {"MouseButtonKeyUnknown", "MouseButtonKeyNone", "MouseButtonKeyLeft",
                                     "MouseButtonKeyRight", "MouseButtonKeyMiddle", "MouseButtonKeyExtra1",
                                     "MouseButtonKeyExtra2"});
    names(textOf<MouseButton>(), {"MouseButtonNone", "MouseButtonDown", "MouseButtonUp"});
    names(textOf<MouseMove>(), {"MouseMoveNone", "MouseMoveEnter", "MouseMoveLeave", "MouseMoveOver"});
    names(textOf<MouseWheel>(), {"MouseWheelNone", "MouseWheelDown", "MouseWheelUp"});
    names(textOf<Number>(), {"NumberNone", "NumberDouble", "NumberFloat", "NumberInt", "NumberLong",
                             "NumberLongDouble", "NumberLongLong", "NumberShort", "NumberUnsignedInt",
                             "NumberUnsignedLong", "NumberUnsignedLongLong", "NumberUnsignedShort"});
    names(textOf<Orientation>(), {"OrientationHorizontal", "OrientationVertical"});
    names(textOf<Texture>(), {"TextureInteractive2", "TextureInteractive5", "TextureNone", "TextureRender",
                              "TextureSliced9", "TextureStatic"});
    names(textOf<Watch>(), {"WatchNone", "WatchBool", "WatchChar", "WatchColor", "WatchDouble", "WatchFloat",
                            "WatchInt", "WatchLong", "WatchLongDouble", "WatchLongLong", "WatchPointer",
                            "WatchRanging", "WatchReadable", "WatchShort", "WatchString", "WatchUnsignedInt",
                            "WatchUnsignedLong", "WatchUnsignedLongLong", "WatchUnsignedShort", "WatchWidget"});
    // Fallbacks: the word of each enumeration, signed but for GuiLayer.
    rows.push_back({textOf<Input>(), 7, "InputState[7]"});
    rows.push_back({textOf<GuiLayer>(), 2, "GuiLayerType[2]"});
    // GuiLayer prints its number as unsigned, so -1 becomes 2^32 - 1 = 4294967295, whereas
    // MouseButtonKey below keeps the minus sign.
    rows.push_back({textOf<GuiLayer>(), -1, "GuiLayerType[4294967295]"});
    // The two spaces before the bracket belong to the expected text. The names of Number run from
    // 0 to 11, so 12 is the first value past them.
    rows.push_back({textOf<Number>(), 12, "NumberType  [12]"});
    rows.push_back({textOf<Alignment>(), 57, "AlignmentType[57]"});
    rows.push_back({textOf<MouseButtonKey>(), -1, "MouseButtonKeyState[-1]"});
    rows.push_back({textOf<Watch>(), 2147483647, "WatchType[2147483647]"});
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    rows.push_back({textOf<Texture>(), -2147483647 - 1, "TextureType[-2147483648]"});
    // The loop goes on after a mismatch, so one run reports every wrong text.
    for (const Row& row : rows)
        EXPECT_EQ(row.text(row.value), row.expected) << row.value;
}

} // namespace
