/*
 * Runs the demo data generator once per process into a temporary folder and holds the tables its
 * result is compared with. A test calls generatedFolder(), joins a relative path from a table to
 * it and checks the file found there. The folder is shared by the tests of one process, so they
 * must leave it unchanged; a test that alters files needs a folder of its own. A picture or other
 * file added to the generator has to be entered in the matching table too, or the check for
 * unexpected files can fail.
 */
#pragma once
// What the demo data tests share: one folder generated once per process for
// the tests that only read it, and the pictures' expected names and sizes,
// written out here rather than taken from the generator's plan.

#include "support/temp_folder.h"
#include "tools/demodata/demo_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demodatatest {

// A folder filled by one run of the generator, made on first use.
inline const std::string& generatedFolder()
{
    // Static like the path below, so the temporary folder lasts beyond the first call. It is
    // declared first because the path is made from it.
    static testsupport::TempFolder root("corvessa_demo_data");
    // The language runs this initialiser once, even when several threads arrive together. Later
    // calls only return the stored path.
    static const std::string folder = [] {
        const std::string path = root / "demo";
        const DemoData::Outcome outcome = DemoData::generate(path);
        // An expectation, because a fatal assertion cannot be used in a lambda that returns a
        // value. A failed run is reported in the test that happened to call first, while later
        // tests go on with whatever was written.
        EXPECT_TRUE(outcome.ok()) << outcome.error;
        return path;
    }();
    return folder;
}

// A picture the start-up looks for. height 0: a strip of square frames of
// the width (any number of them).
struct ExpectedPicture {
    // Relative to the generated folder, with forward slashes, so that it can be compared directly
    // with the names found on disk.
    const char* path;
    // For a strip this is also the height of one frame.
    unsigned width;
    unsigned height;
    bool masked; // the client makes its opaque black transparent
};

inline const std::vector<ExpectedPicture>& expectedPictures()
{
    // Each numbered collection appears with its first file only. The name does not decide what is
    // a strip: hull1.png is one with height 0, while panel3_strip.png has a fixed size, as 90 rows
    // are no whole number of 32 pixel frames.
    static const std::vector<ExpectedPicture> pictures = {
        {"Graphics/UI/text_strip.png", 8, 0, true},
        {"Graphics/UI/splash.png", 1500, 800, true},
        {"Graphics/UI/icon.png", 32, 32, true},
        {"Graphics/UI/cursor_strip.png", 32, 0, true},
        {"Graphics/UI/tooltip_strip.png", 8, 0, true},
        {"Graphics/Hulls/hull1.png", 64, 0, true},
        {"Graphics/Hulls/crawl1_strip.png", 64, 0, true},
        {"Graphics/Hulls/bigcrawl1_strip.png", 128, 0, true},
        {"Graphics/Drives/drive1.png", 64, 64, true},
        {"Graphics/Tiles/star_strip.png", 64, 0, true},
        {"Graphics/UI/radar_strip.png", 4, 0, true},
        {"Graphics/UI/frame_big_strip.png", 32, 0, true},
        {"Graphics/Structures/planet_strip.png", 128, 0, true},
        {"Graphics/Structures/sun_strip.png", 256, 0, true},
        {"Graphics/FX/explosion_strip.png", 32, 0, true},
        {"Graphics/UI/target_strip.png", 64, 0, true},
        {"Graphics/Structures/asteroid_strip.png", 128, 0, true},
        {"Graphics/Structures/stuff_strip.png", 64, 0, true},
        {"Graphics/Structures/platform_strip.png", 128, 0, true},
        {"Graphics/Structures/starbase_strip.png", 256, 0, true},
        {"Graphics/Portraits/portrait1.png", 512, 512, false},
        {"Graphics/UI/frame_small_strip.png", 16, 0, true},
        {"Graphics/UI/slot_strip.png", 32, 0, true},
        {"Graphics/FX/bolt_strip.png", 32, 0, true},
        {"Graphics/FX/light.png", 64, 64, true},
        {"Graphics/FX/plasma.png", 64, 64, true},
        {"Graphics/UI/shield_strip.png", 16, 0, true},
        {"Graphics/FX/shieldanim_strip.png", 64, 0, false},
        {"Graphics/FX/shieldanim128_strip.png", 128, 0, false},
        {"Graphics/FX/shieldanim256_strip.png", 256, 0, false},
        {"Graphics/FX/exhaust_strip.png", 32, 0, true},
        {"Graphics/UI/bufs_big_strip.png", 32, 0, true},
        {"Graphics/UI/bufs_small_strip.png", 16, 0, true},
        {"Graphics/UI/pointer_strip.png", 16, 0, true},
        {"Graphics/FX/fighter_strip.png", 16, 0, true},
        {"Graphics/FX/missile_strip.png", 16, 0, true},
        {"Graphics/UI/panel3_strip.png", 32, 90, true},
        {"Graphics/UI/panel4.png", 392, 160, true},
        {"Graphics/UI/panel6.png", 392, 160, true},
        {"Graphics/UI/panel7_strip.png", 32, 134, true},
        {"Graphics/UI/panel8.png", 632, 160, true},
        {"Graphics/UI/panel9_strip.png", 32, 90, true},
        {"Graphics/Structures/trash1_strip.png", 16, 0, true},
        {"Graphics/Structures/trash2_strip.png", 16, 0, true},
        {"Graphics/Structures/trash3_strip.png", 16, 0, true},
        {"Graphics/Structures/trash4_strip.png", 16, 0, true},
        {"Graphics/UI/bar_strip.png", 8, 0, true},
        {"Graphics/UI/object_strip.png", 32, 0, true},
        {"Graphics/UI/quickref.png", 640, 480, true},
        {"Graphics/UI/scanner.png", 156, 100, true},
        {"Graphics/Space/space1.png", 512, 512, false},
        {"Data/HelpPlain/1.+.Topics/Screen.png", 320, 200, true},
    };
    return pictures;
}

// The files that are not pictures.
inline const std::vector<std::string>& expectedOtherFiles()
{
    // The listing file is not in here, because it is written by the generator about the other
    // files. FolderHoldsExactlyTheListedFiles adds it by itself.
    static const std::vector<std::string> files = {
        "Font/gui.ttf",           "Font/mono.ttf",          "Font/sans.ttf",          "Font/serif.ttf",
        "Font/DejaVu-copyright.txt",
        "Shader/pointLight.frag", "Shader/pointLight.vert", "Shader/blur.frag",        "Shader/blur2.frag",
        "Shader/fxaa.frag",       "Shader/gamma.frag",      "Shader/grain.frag",       "Shader/grayscale.frag",
        "Shader/hsv.frag",        "Shader/pixelate.frag",   "Shader/rgb.frag",         "Shader/scan.frag",
        "Shader/sun.frag",        "Shader/trans.frag",      "Shader/vignette.frag",    "Shader/los.frag",
        "Data/LoreData.ini",      "Data/ActionDesc.tsv",    "Data/SkillDesc.tsv",      "Data/StatDesc.tsv",
        "Data/GuiColorThemes.ini", "Data/ChatFilters.ini",   "Changelog.xml",
        "Data/HelpPlain/0.Welcome.txt", "Data/HelpPlain/1.+.Topics/1.Flying.txt",
        "Data/HelpPlain/1.+.Topics/2.Chat.txt",
    };
    return files;
}

} // namespace demodatatest
