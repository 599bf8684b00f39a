// CVADemoData <folder>: fills the folder with the demo data the client
// starts on, writing only the files that are missing.

#include "tools/demodata/demo_data.h"

#include <cstdio>
#include <string>

// Returns 0 when generate succeeds, 1 when it fails and 2 for a wrong call, so a script can tell
// the cases apart.
int main(int argc, char** argv)
{
    // The count is tested first, because argv[1] may be read as a text only when an argument was
    // given.
    if (argc != 2 || std::string(argv[1]).empty()) {
        std::fprintf(stderr, "usage: CVADemoData <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const DemoData::Outcome outcome = DemoData::generate(folder);
    if (!outcome.ok()) {
        std::fprintf(stderr, "CVADemoData: %s\n", outcome.error.c_str());
        // A failed run can leave files behind, so the user is told where they are listed.
        if (!outcome.written.empty())
            std::fprintf(stderr, "CVADemoData: %zu file(s) written before that are listed in '%s/%s'.\n",
                         outcome.written.size(), folder.c_str(), DemoData::listingFile);
        return 1;
    }
    if (outcome.written.empty())
        std::printf("CVADemoData: '%s' holds every demo file already (%zu); nothing written.\n", folder.c_str(),
                    outcome.kept);
    else
        std::printf("CVADemoData: wrote %zu file(s) to '%s' (listed in %s), kept %zu.\n", outcome.written.size(),
                    folder.c_str(), DemoData::listingFile, outcome.kept);
    return 0;
}
