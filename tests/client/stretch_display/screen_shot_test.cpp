// Where the display roads leave their pictures: beside the test binary,
// whatever folder the binary was started from (a run from the source tree
// leaves nothing there).

#include "screen_shot.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(ScreenShot, APictureGoesBesideTheTestBinaryWhereverTheBinaryWasStarted)
{
    namespace fs = std::filesystem;
    const std::string name = "ScreenShot-beside-the-binary.png";
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / name;
    fs::remove(beside);
    testsupport::TempFolder started("screen_shot");
    const fs::path before = fs::current_path();
    fs::current_path(started.path());
    clientrun::Shot shot;
    shot.width = 2;
    shot.height = 2;
    shot.rgba.assign(16, 200);
    clientrun::saveShot(shot, name);
    fs::current_path(before);

    EXPECT_FALSE(fs::exists(fs::path(started.path()) / name)) << "the picture went into the folder started from";
    EXPECT_TRUE(fs::exists(beside)) << "no picture beside the binary";
    fs::remove(beside);
}

} // namespace
