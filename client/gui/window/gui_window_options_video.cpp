// The options window's Video tab: antialiasing, mode and fullscreen
// resolution lists, seven switches, and a read-only box with the video
// card's name, memory, desktop mode and driver version. The controls only
// hold pending values; get and apply live with the window's frame.

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_group_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_options.h"
#include "client/stretch/window_backend.h"
#include "trellum/text.h"
#include "trellum/wmi.h"

#include <memory>

namespace CVAClient {
namespace {

// Least text width of the three captions on the left. While each caption fits in it, the labels
// end at the same x, and so the lists beside them start in one column.
constexpr std::int32_t labelWidth = 78;

// VT_EMPTY and VT_NULL: the row lacks the value.
bool missing(const Trellum::WmiVariant& value) { return value.type() == 0 || value.type() == 1; }

// Turns a missing value into an empty string, so hardwareLines() can test for empty() alone. A
// value that is present but has an empty text looks the same to it.
std::string textOf(const Trellum::WmiVariant& value) { return missing(value) ? std::string() : value.toString(); }

// A byte count: unsigned kinds as such, signed ones when not negative,
// texts when they are plain decimals.
std::optional<std::uint64_t> countOf(const Trellum::WmiVariant& value)
{
    // Tested first because the default branch below would otherwise ask an empty value for a
    // number.
    if (missing(value))
        return std::nullopt;
    // The numbers are the VARIANT type codes. The kind has to be known before reading, since a
    // signed value needs a check for negatives and a text needs parsing.
    switch (value.type()) {
    case 17: // VT_UI1
    case 18: // VT_UI2
    case 19: // VT_UI4
    case 21: // VT_UI8
    case 23: // VT_UINT
        return value.asUInt64();
    // WMI hands 64-bit integers over as text, so a count may arrive as a string of digits.
    case 8: { // VT_BSTR
        const std::string text = value.text();
        // The limit of 19 digits keeps std::stoull from throwing on overflow: 9999999999999999999
        // still fits in 64 bits, while a number of 20 digits may not. The digit test matters as
        // well, because stoull alone would read "12abc" as 12 and would accept a leading minus
        // sign.
        if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoull(text);
    }
    // Signed kinds land here, along with every kind not listed above, and are read as signed
    // 64-bit numbers.
    default:
        if (value.asInt64() < 0)
            return std::nullopt;
        // The cast comes after the check for negatives; without that check, -1 would turn into
        // 18446744073709551615 bytes.
        return static_cast<std::uint64_t>(value.asInt64());
    }
}

} // namespace

namespace OptionsSteps {

// Turns the result of an executed query into the four texts of the hardware box: name, memory,
// desktop mode, driver. The order is fixed, since buildTabVideo() pairs the lines with its labels
// by index.
std::array<std::string, 4> hardwareLines(const Trellum::WmiQuery& query)
{
    // Reads row 0 only, so on a machine with several video controllers the box describes the first
    // one returned.
    const auto value = [&query](const char* name) { return query.value(name, 0); };
    std::array<std::string, 4> lines;
    lines[0] = textOf(value("Name"));
    // Without a usable count the line stays empty, rather than showing a size of zero.
    if (const auto memory = countOf(value("AdapterRAM")))
        lines[1] = Trellum::formatByteSize(*memory) + " VRAM";
    // A value the row lacks leaves only its own field empty, and an unknown
    // refresh rate its " @...Hz"; without any value there is no line. The
    // X server often cannot tell a refresh rate: joined as they stand, the
    // fields read "1920x1080x24 @Hz" (a rate of nothing), and a row without
    // any of them "xx @Hz", a line of separators alone.
    const std::string width = textOf(value("CurrentHorizontalResolution"));
    const std::string height = textOf(value("CurrentVerticalResolution"));
    const std::string depth = textOf(value("CurrentBitsPerPixel"));
    const std::string rate = textOf(value("CurrentRefreshRate"));
    // With 1920, 1080, 24 and 60 the line is "1920x1080x24 @60Hz", and without the rate
    // "1920x1080x24". If only the height is known it reads "x1080x": the separators stay, so it is
    // still clear which field has the value.
    if (!width.empty() || !height.empty() || !depth.empty() || !rate.empty())
        lines[2] = width + "x" + height + "x" + depth + (rate.empty() ? std::string() : " @" + rate + "Hz");
    // The prefix is written whatever the row holds, so unlike the other three this line is never
    // empty.
    lines[3] = "Driver " + textOf(value("DriverVersion"));
    return lines;
}

// Runs the query and formats its row in one go. The returned strings are copies, so they outlive
// the query object, which is destroyed on return.
std::array<std::string, 4> queryHardwareLines()
{
    // The unique_ptr owns the query and also frees it if execute() or the formatting throws.
    std::unique_ptr<Trellum::WmiQuery> query(Trellum::WmiQuery::create("root\\CIMV2"));
    // The selected columns are exactly the seven that hardwareLines() reads. A value added there
    // has to be added to this list too.
    query->execute("Select AdapterRAM,CurrentBitsPerPixel,CurrentHorizontalResolution,CurrentRefreshRate,"
                   "CurrentVerticalResolution,DriverVersion,Name from Win32_VideoController");
    return hardwareLines(*query);
}

} // namespace OptionsSteps

// Builds the left column from top to bottom, then the hardware box beside it. Nearly every
// position is taken from a control made earlier, so the order of the steps matters, and a change
// to one control's size moves those that follow it.
void GuiWindowOptions::buildTabVideo(GuiWidgetTabControl* tabs)
{
    GuiWidgetTabItem* tab = makeTab(tabs, "tabVideo", "Video", "Video options.");
    if (tab == nullptr)
        return;

    // Makes a caption at the left edge. The caller reads the right edge of the returned label to
    // place the list next to it.
    const auto label = [this, tab](const std::string& name, const std::string& caption, const std::string& tooltip,
                                   std::int32_t y) {
        auto* made = create<GuiWidgetLabel>(name, tab);
        made->setTextMinWidth(labelWidth);
        made->setTextDirection(1);
        made->setText(caption);
        made->getTooltip()->setText(tooltip);
        made->setPosition(2, y);
        return made;
    };
    const auto list = [this, tab](const std::string& name, const std::string& tooltip, std::int32_t x,
                                  std::int32_t y, std::int32_t width, std::int32_t height) {
        auto* made = create<GuiWidgetListBox>(name, tab);
        made->getTooltip()->setText(tooltip);
        made->setPosition(x, y);
        made->setSize(width, height);
        return made;
    };
    // The list makes the row's label itself, so it is fetched back by name to give it a tooltip.
    // Names therefore have to be distinct within a list.
    const auto item = [](GuiWidgetListBox* owner, const std::string& name, const std::string& caption,
                         const std::string& tooltip) {
        owner->addItem(name, caption);
        if (GuiWidgetLabel* added = owner->getItemByName(name))
            added->getTooltip()->setText(tooltip);
    };
    // Takes both coordinates, unlike stack() in the report tabs, because some boxes stand side by
    // side and others below each other.
    const auto check = [this, tab](const std::string& name, const std::string& caption, const std::string& tooltip,
                                   std::int32_t x, std::int32_t y) {
        auto* made = create<GuiWidgetCheckBox>(name, tab);
        made->setText(caption);
        made->getTooltip()->setText(tooltip);
        made->setPosition(x, y);
        return made;
    };

    // The caption and the list share this text, so the same help appears over either.
    const std::string antialiasingTooltip =
        "This option will make the look of objects with sharp edges look more smooth. The higher you set the "
        "option, the better the video hardware should be. A modern video card from today should do the maximum "
        "possible without problems.";
    GuiWidgetLabel* antialiasingLabel = label("tabVideoLblAntiAliasing", "Antialiasing:", antialiasingTooltip, 5);
    tabVideoLstAntiAliasing =
        list("tabVideoLstAntiAliasing", antialiasingTooltip, antialiasingLabel->getRight() + 2, 5, 135, 60);
    item(tabVideoLstAntiAliasing, "Off", "Off",
         "This option turns the anti aliasing completely off, resulting in better performance.");
    item(tabVideoLstAntiAliasing, "2x", "2x",
         "This option turns on the anti aliasing to 2 multisampling levels, where you see the most difference, "
         "resulting in better quality while still having good performance.");
    item(tabVideoLstAntiAliasing, "4x", "4x",
         "This option turns on the anti aliasing to 4 multisampling levels, resulting in slightly better quality "
         "than in the 2x setting while also lowering the performance a bit.");
    item(tabVideoLstAntiAliasing, "8x", "8x",
         "This option turns on the anti aliasing to 8 multisampling levels, which is the highest supported by many "
         "video cards.");
    item(tabVideoLstAntiAliasing, "16x", "16x",
         "This option turns on the anti aliasing to 16 multisampling levles, which is not supported by all video "
         "cards.");
    // Index 0 is "Off", the choice until another is made. The items must be added before this
    // call.
    tabVideoLstAntiAliasing->selectByIndex(0);

    const std::string modeTooltip = "Currently used video mode.";
    GuiWidgetLabel* modeLabel =
        label("tabVideoLblMode", "Mode:", modeTooltip, tabVideoLstAntiAliasing->getBottom() + 6);
    // The list starts 3 below the one above and its caption 6 below, so the caption sits 3 lower
    // than the list's top edge. The resolution pair further down repeats this.
    tabVideoLstMode = list("tabVideoLstMode", modeTooltip, modeLabel->getRight() + 2,
                           tabVideoLstAntiAliasing->getBottom() + 3, 135, 36);
    item(tabVideoLstMode, "Borderless", "Borderless",
         "This video mode will work like windowed, but also removing the window border and title while filling "
         "the whole screen. This video mode is recomment when using more than 1 screen.");
    item(tabVideoLstMode, "Fullscreen", "Fullscreen",
         "This video mode will put the client into exclusive fullscreen mode, where you have the best possible "
         "performance.");
    item(tabVideoLstMode, "Windowed", "Windowed",
         "This video mode will put the game into windowed mode, which then can be freely resized to your needs. "
         "This video mode usally requires better hardware, so better use fullscreen on old or weak systems.");
    // Index 2 is "Windowed", after "Borderless" at 0 and "Fullscreen" at 1. A mode inserted before
    // it would shift the index.
    tabVideoLstMode->selectByIndex(2);

    const std::string resolutionTooltip = "Current client video resolution.";
    GuiWidgetLabel* resolutionLabel =
        label("tabVideoLblResolution", "Resolution:", resolutionTooltip, tabVideoLstMode->getBottom() + 6);
    tabVideoLstResolution = list("tabVideoLstResolution", resolutionTooltip, resolutionLabel->getRight() + 2,
                                 tabVideoLstMode->getBottom() + 3, 120, 96);
    // Added ahead of the real resolutions, so the list has an entry at index 0 even when the
    // backend reports no fullscreen modes.
    item(tabVideoLstResolution, "_current_", "(current)",
         "When this is selected, you probally run in windowed mode with a fullscreen incompatible resolution.");
    // The resolution text serves as both the item's name and its caption, so an entry can be found
    // by the very text the player sees.
    for (const std::string& name : OptionsSteps::fullscreenResolutions(windowBackend().fullscreenModes()))
        item(tabVideoLstResolution, name, name, name + " is a compatible fullscreen resolution.");
    tabVideoLstResolution->selectByIndex(0);
    create<GuiWidgetScrollBar>("tabVideoScbResolution", tab)->attach(tabVideoLstResolution);

    // The same x as the resolution list, so the check boxes line up under it.
    const std::int32_t checkX = resolutionLabel->getRight() + 2;
    // Shared by the four boxes of the first row, each of which starts 3 to the right of the one
    // before. A longer caption therefore pushes the rest of that row along.
    const std::int32_t rowY = tabVideoLstResolution->getBottom() + 3;
    tabVideoChkShaders = check("tabVideoChkShaders", "Shaders",
                               "This option will turn on shader support. Without hardware support, this option "
                               "will do nothing.",
                               checkX, rowY);
    tabVideoChkFXAA = check("tabVideoChkFXAA", "FXAA",
                            "Fast Approximate Anti-Aliasing. Enabling this will lower the aliasing effect on edges, "
                            "but might also smudge the whole appearance a bit. This requires shaders to be turned "
                            "on.",
                            tabVideoChkShaders->getRight() + 3, rowY);
    tabVideoChkSmoothing = check("tabVideoChkSmoothing", "Smoothing",
                                 "Will smooth textures when rotation occurs. Turning this on may make textures "
                                 "appear blurry, but some of you may like the softer edges. Client restart required "
                                 "for changes to take effect!",
                                 tabVideoChkFXAA->getRight() + 3, rowY);
    tabVideoChkVignette = check("tabVideoChkVignette", "Vignette",
                                "Screen vignette effect. Turning this on will make the areas near screen edges "
                                "darker. This requires shaders to be turned on.",
                                tabVideoChkSmoothing->getRight() + 3, rowY);
    // Goes back to the left column: this box and the next two are stacked, each 3 below the
    // previous one, starting under the Shaders box.
    tabVideoChkVerticalSynchronization =
        check("tabVideoChkVerticalSynchronization", "Vertical synchronization",
              "When this option is turned on, the client will try to keep the rendering in sync with screen refresh "
              "rate, which solves screen tearing issues.",
              checkX, tabVideoChkShaders->getBottom() + 3);
    tabVideoChkExhaustIsDriveColor =
        check("tabVideoChkExhaustIsDriveColor", "Ship exhaust color is drive color",
              "When turning that off, the ship exhaust color will be like it were in original game.", checkX,
              tabVideoChkVerticalSynchronization->getBottom() + 3);
    tabVideoChkShowShipWeaponDelay =
        check("tabVideoChkShowShipWeaponDelay", "Show ship weapon delay",
              "When turning that off, you no longer see these funky weapon delay rings on your ship.", checkX,
              tabVideoChkExhaustIsDriveColor->getBottom() + 3);

    // Stands to the right of the mode list, whose right edge gives its x, so that list has to
    // exist by now.
    GuiWidgetGroupBox* hardware = makeGroup(tab, "tabVideoFldHardware", "Hardware", "Available video hardware.",
                                            tabVideoLstMode->getRight() + 3, 6, 180, 45);
    // The query runs here, while the tab is being built, and its values are not refreshed
    // afterwards by this method.
    const std::array<std::string, 4> lines = OptionsSteps::queryHardwareLines();
    // Widget names and tooltips in the order of hardwareLines(). Reordering one without the other
    // would put a text under the wrong tooltip.
    const std::array<std::pair<const char*, const char*>, 4> hardwareLabels = {{
        {"tabVideoFldHardwareLblName", "Video card name."},
        {"tabVideoFldHardwareLblRAM", "Available video memory reported by the operating system."},
        {"tabVideoFldHardwareLblDesktop", "Current desktop resolution details."},
        {"tabVideoFldHardwareLblDriver", "Video card driver version."},
    }};
    std::int32_t y = 6;
    // Both arrays have four entries, so one index is valid for the two of them.
    for (std::size_t i = 0; i < hardwareLabels.size(); ++i) {
        auto* made = create<GuiWidgetLabel>(hardwareLabels[i].first, hardware);
        // An empty line still gets its label and tooltip, so the box has the same four widgets
        // whatever the query returned.
        made->setText(lines[i]);
        made->getTooltip()->setText(hardwareLabels[i].second);
        made->setPosition(2, y);
        // Read after the text is set, so the next line starts 2 below the finished label.
        y = made->getBottom() + 2;
    }
}

} // namespace CVAClient
