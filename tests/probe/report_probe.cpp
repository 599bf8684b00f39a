// Writes an in-game report of this machine into the data folder, the way the
// client would, without sending it:
//     report_probe <category> <author> <text> [--gl]
// The data folder is "Corvessa" in the user's XDG data folder
// ($XDG_DATA_HOME, else ~/.local/share); its "Data" folder is made when
// missing. With --gl the graphics driver is identified first (that needs a
// display; without one the Video section stays empty). Prints
// "Report written: <subject>" and ends with 0, or names what failed and ends
// with 1. Nothing is posted.

#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/hardware_info.h"
#include "client/report.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string programFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error).string() : self.parent_path().string();
}

int usage()
{
    std::fprintf(stderr, "usage: report_probe <category> <author> <text> [--gl]\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--gl"))
        return usage();
    const std::string categoryText = argv[1];
    if (categoryText.empty() || categoryText.find_first_not_of("0123456789") != std::string::npos ||
        categoryText.size() > 10)
        return usage();
    const unsigned long long categoryValue = std::stoull(categoryText);
    if (categoryValue > 0xFFFFFFFFull)
        return usage();
    const auto category = static_cast<std::uint32_t>(categoryValue);

    const std::string program = programFolder();
    const std::string data =
        chooseDataWorkingDirectory(program, false, currentDataFolderEnvironment());
    std::error_code error;
    std::filesystem::create_directories(data + "/Data", error);
    if (error) {
        std::fprintf(stderr, "Cannot make the folder %s/Data: %s\n", data.c_str(), error.message().c_str());
        return 1;
    }
    setCurrentWorkingDirectory(program);
    setWorkingDirectories(program, data);

    using namespace CVAClient;
    clientVersion = new ClientVersion();
    operatingSystemInfo = queryOperatingSystemInfo();
    if (argc == 5) {
        captureGraphicsInfo();
        if (graphicsRenderer.empty())
            std::fprintf(stderr, "No graphics identification (no display?); the Video section stays empty.\n");
    }

    const std::string subject = makeReportSubject(category, argv[2], argv[3]);
    if (subject.empty()) {
        std::fprintf(stderr, "No report: category 9, an author of fewer than 4 characters or an empty text.\n");
        return 1;
    }
    const std::string body = makeReportBody(category, argv[2], argv[3]);
    if (!writeReportFile(subject, body)) {
        std::fprintf(stderr, "Cannot write %s/Data/Report.txt\n", data.c_str());
        return 1;
    }
    std::printf("Report written: %s\n", subject.c_str());
    std::printf("%s/Data/Report.txt\n", data.c_str());
    delete clientVersion;
    clientVersion = nullptr;
    return 0;
}
