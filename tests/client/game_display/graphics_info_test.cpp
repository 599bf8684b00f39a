// The graphics driver's identification, taken when the real game window
// first opens, and handed to the system provider's video facts.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/hardware_info.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "platform/wide.h"
#include "platform/wmi_provider.h"
#include "support/graphics/display.h"

#include <SFML/Window/VideoMode.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

// The value of a property in the first video controller row; absent as -1.
std::int64_t videoNumber(const platform::WmiObject& row, const std::wstring& name)
{
    // A property that is present but empty or null gives the same -1 as a missing one, so
    // signedValue is only read where a value exists. No real width, height or colour depth can
    // equal -1.
    for (const auto& [key, value] : row)
        if (key == name)
            return value.type == platform::VT_EMPTY || value.type == platform::VT_NULL ? -1 : value.signedValue;
    return -1;
}

// The text is returned without looking at the value's type, and an unknown name gives an empty
// string.
std::wstring videoText(const platform::WmiObject& row, const std::wstring& name)
{
    for (const auto& [key, value] : row)
        if (key == name)
            return value.text;
    return {};
}

// create_game_window() takes no arguments, so size and windowed mode have to be in the settings
// before the call. A failing ASSERT_TRUE leaves only this helper; the calling test carries on.
void openWindow(unsigned width, unsigned height)
{
    Settings::video::resolutionWidth.set(width);
    Settings::video::resolutionHeight.set(height);
    Configurator::setFullscreen(false);
    ASSERT_TRUE(create_game_window());
}

void closeWindow()
{
    free_world_lists();
    windowBackend().close();
    // Cleared after the close, so that no later drawing finds the closed window as its target.
    windowTarget = nullptr;
}

} // namespace

TEST(GraphicsInfoDisplay, TakenOnceWhenTheGameWindowFirstOpens)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    // The driver strings and the display facts are global and outlast a test. Clearing both makes
    // the window opened below count as the first one, whatever ran before.
    resetGraphicsInfoForTesting();
    platform::clearDisplayFacts();

    openWindow(1024, 768);
    EXPECT_FALSE(graphicsVendor.empty());
    EXPECT_FALSE(graphicsRenderer.empty());
    EXPECT_FALSE(graphicsVersion.empty());
    // The names must come as single words: a leftover space would mean that two extensions were
    // not split, an empty entry that a separator was taken for a name.
    for (const std::string& extension : graphicsExtensions) {
        EXPECT_FALSE(extension.empty());
        EXPECT_EQ(extension.find(' '), std::string::npos) << extension;
    }

    platform::WmiConnection connection;
    ASSERT_TRUE(connection.connect(L"root\\cimv2"));
    std::vector<platform::WmiObject> rows;
    ASSERT_TRUE(connection.execQuery(L"SELECT * FROM Win32_VideoController", rows));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(videoText(rows.front(), L"Name"), platform::widen(graphicsRenderer));
    EXPECT_EQ(videoText(rows.front(), L"DriverVersion"), platform::widen(graphicsVersion));
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(videoNumber(rows.front(), L"CurrentHorizontalResolution"), desktop.width);
    EXPECT_EQ(videoNumber(rows.front(), L"CurrentVerticalResolution"), desktop.height);
    EXPECT_EQ(videoNumber(rows.front(), L"CurrentBitsPerPixel"), desktop.bitsPerPixel);

    // Another video mode opens the window anew; the values stay as taken.
    const std::string vendor = graphicsVendor;
    // A marker no driver reports. If the second window took the values again, it would be
    // overwritten and the comparison after openWindow() would fail.
    graphicsVendor = "kept";
    closeWindow();
    openWindow(1280, 1024);
    EXPECT_EQ(graphicsVendor, "kept");
    // Puts the real vendor back, so that later tests in the same process do not see the marker.
    graphicsVendor = vendor;

    closeWindow();
    platform::clearDisplayFacts();
}
