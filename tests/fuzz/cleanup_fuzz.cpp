// "Data/Cleanup.ini" carried out over a program and a data folder that hold
// a few files, a folder and a link to a folder outside both. Whatever the
// file says, the outside folder and its file stay.

#include "client/folders/working_directories.h"
#include "client/runtime/cleanup.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    const std::string root = fuzzsupport::scratch().path();
    const std::string program = root + "/p";
    const std::string dataFolder = root + "/d";
    const std::string outside = root + "/o";
    std::error_code error;
    fs::remove_all(program, error);
    fs::remove_all(dataFolder, error);
    for (const std::string& folder : {program + "/sub", dataFolder + "/Data", dataFolder + "/sub", outside})
        fs::create_directories(folder);
    for (const std::string& folder : {program, dataFolder}) {
        testsupport::writeBytes(folder + "/a.txt", "a");
        testsupport::writeBytes(folder + "/sub/b.txt", "b");
        fs::create_directory_symlink(outside, folder + "/link", error);
    }
    testsupport::writeBytes(outside + "/precious", "keep");
    testsupport::writeBytes(dataFolder + "/Data/Cleanup.ini", fuzzsupport::text(data, size));
    setWorkingDirectories(program, dataFolder);

    CVAClient::runCleanup();

    if (testsupport::readBytes(outside + "/precious") != "keep" || !fs::is_directory(program) ||
        !fs::is_directory(dataFolder))
        std::abort();
    return 0;
}
