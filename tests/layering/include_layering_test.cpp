// The lower layers never include from a layer above them: each file of a
// lower folder may include only its own layer and the ones below it, in the
// order the libraries link: platform < trellum < folders < runtime < config
// < asset < audio. The scan reads the #include lines of every source and
// header, quoted or in angle brackets, and names the file and line of each
// include that reaches up.

#include "scratch_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    // The folder (or single file), from the repository's root.
    std::string folder;
    // The folders and single headers its files may include from.
    std::vector<std::string> allowed;
};

// Each layer may include what the one below it may, and itself.
std::vector<std::string> above(std::vector<std::string> below, std::vector<std::string> own)
{
    below.insert(below.end(), own.begin(), own.end());
    return below;
}

const std::vector<Layer>& layers()
{
    // Generated when the client is configured: client/build_info.h from
    // client/build_info.h.in, client/config/hosts.h from the build's host
    // settings (an interface library that links nothing).
    static const std::vector<std::string> platform = {"platform/"};
    static const std::vector<std::string> trellum = above(platform, {"trellum/"});
    static const std::vector<std::string> folders = above(trellum, {"client/folders/", "client/build_info.h"});
    static const std::vector<std::string> runtime = above(folders, {"client/runtime/", "client/config/hosts.h"});
    static const std::vector<std::string> config = above(runtime, {"client/config/"});
    static const std::vector<std::string> asset = above(config, {"client/asset/"});
    static const std::vector<std::string> audio = above(asset, {"client/audio/"});
    static const std::vector<Layer> table = {
        {"platform", platform},
        {"trellum", trellum},
        {"client/folders", folders},
        {"client/runtime", runtime},
        {"client/config", config},
        {"client/asset", asset},
        {"client/audio", audio},
        // The assets' self tests play sounds: a library of their own that
        // links the audio library, so they stand above it.
        {"client/asset/asset_tests.h", audio},
        {"client/asset/asset_tests.cpp", audio},
    };
    return table;
}

bool isSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".in";
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The layer a file belongs to: the one whose folder names it most closely;
// nullptr for a file of no lower layer.
const Layer* layerOf(const std::string& file)
{
    const Layer* found = nullptr;
    for (const Layer& layer : layers()) {
        const bool inside = file == layer.folder || startsWith(file, layer.folder + "/");
        if (inside && (found == nullptr || layer.folder.size() > found->folder.size()))
            found = &layer;
    }
    return found;
}

// A header of the project's own: angle-bracket includes of the system's
// headers (<vector>, <SFML/...>) are not the scan's business.
bool projectHeader(const std::string& header)
{
    return startsWith(header, "platform/") || startsWith(header, "trellum/") || startsWith(header, "client/") ||
           startsWith(header, "patcher/");
}

// Every include of the file (its path from root) that leaves what its layer
// may include, as "file:line: #include \"header\"" (or <header>).
std::vector<std::string> upwardIncludes(const fs::path& root, const std::string& file, const Layer& layer)
{
    static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::vector<std::string> found;
    std::ifstream in(root / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include))
            continue;
        const bool quoted = match[1].str() == "\"";
        const std::string header = match[2].str();
        if (!quoted && !projectHeader(header))
            continue;
        const bool allowed = std::any_of(layer.allowed.begin(), layer.allowed.end(),
                                         [&](const std::string& prefix) { return startsWith(header, prefix); });
        // A bare quoted name is a header beside the file.
        const bool beside = quoted && header.find('/') == std::string::npos;
        if (!allowed && !beside)
            found.push_back(file + ":" + std::to_string(number) + ": #include " +
                            (quoted ? "\"" + header + "\"" : "<" + header + ">"));
    }
    return found;
}

std::vector<std::string> allUpwardIncludes(const fs::path& root)
{
    std::vector<std::string> files;
    for (const char* top : {"platform", "trellum", "client"}) {
        if (!fs::is_directory(root / top))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && isSource(entry.path()))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> found;
    for (const std::string& file : files) {
        const Layer* layer = layerOf(file);
        if (layer == nullptr)
            continue;
        const std::vector<std::string> more = upwardIncludes(root, file, *layer);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(IncludeLayering, LowerLayersNeverIncludeAnUpperHeader)
{
    const std::vector<std::string> found = allUpwardIncludes(CORVESSA_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "includes that reach a layer above:\n" << joined(found);
}

// The scan itself, on a small tree: what it must name and what it must let be.
class IncludeScan : public layering::ScratchTree {
protected:
    IncludeScan() : ScratchTree("include-scan-") {}
};

TEST_F(IncludeScan, NamesFileAndLineOfEachUpwardInclude)
{
    write("client/config/a.cpp", "#include \"client/config/a.h\"\n"
                                 "#include \"client/runtime/log.h\"\n"
                                 "  #  include \"client/stretch/canvas.h\"\n"
                                 "#include <vector>\n"
                                 "#include \"client/parsefile.h\"\n"
                                 "#include \"client/audio/audio_switches.h\"\n");
    write("client/asset/b.h", "#include \"client/legacyui/palette.h\"\n#include \"beside.h\"\n"
                              "#include <client/stretch/canvas.h>\n#include <SFML/Graphics.hpp>\n"
                              "#include <client/config/settings_schema.h>\n");
    write("trellum/c.h", "#include \"platform/files.h\"\n#include \"client/config/settings.h\"\n");
    write("platform/d.cpp", "#include \"trellum/base.h\"\n");
    write("client/stretch/e.cpp", "#include \"client/gui/f.h\"\n"); // an upper layer: not scanned
    write("client/audio/g.h.in", "#include \"client/build_info.h\"\n#include \"client/chat/h.h\"\n"
                                 "#include \"client/asset/asset.h\"\n");
    write("client/runtime/i.cpp", "#include \"client/folders/working_directories.h\"\n"
                                  "#include \"client/config/settings_schema.h\"\n"
                                  "#include \"client/config/hosts.h\"\n");
    write("client/folders/j.cpp", "#include \"client/runtime/pending_actions.h\"\n");
    write("client/asset/asset_tests.cpp", "#include \"client/audio/audio.h\"\n#include \"client/gui/k.h\"\n");
    EXPECT_EQ(allUpwardIncludes(root), (std::vector<std::string>{
                                           "client/asset/asset_tests.cpp:2: #include \"client/gui/k.h\"",
                                           "client/asset/b.h:1: #include \"client/legacyui/palette.h\"",
                                           "client/asset/b.h:3: #include <client/stretch/canvas.h>",
                                           "client/audio/g.h.in:2: #include \"client/chat/h.h\"",
                                           "client/config/a.cpp:3: #include \"client/stretch/canvas.h\"",
                                           "client/config/a.cpp:5: #include \"client/parsefile.h\"",
                                           "client/config/a.cpp:6: #include \"client/audio/audio_switches.h\"",
                                           "client/folders/j.cpp:1: #include \"client/runtime/pending_actions.h\"",
                                           "client/runtime/i.cpp:2: #include \"client/config/settings_schema.h\"",
                                           "platform/d.cpp:1: #include \"trellum/base.h\"",
                                           "trellum/c.h:2: #include \"client/config/settings.h\"",
                                       }));
}

} // namespace
