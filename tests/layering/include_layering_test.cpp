// The lower layers never include from a layer above them: each file of a
// lower folder may include only its own layer and the ones below it. The
// scan reads the #include lines of every source and header and names the
// file and line of each include that reaches up.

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
    // The folder, from the repository's root.
    std::string folder;
    // The folders and single headers its files may include from.
    std::vector<std::string> allowed;
};

const std::vector<std::string> clientLower = {"client/folders/", "client/runtime/", "client/config/",
                                              "client/asset/", "client/audio/",
                                              // Generated when the client is configured, from client/build_info.h.in.
                                              "client/build_info.h"};

std::vector<std::string> lowerAnd(std::vector<std::string> own)
{
    own.insert(own.end(), clientLower.begin(), clientLower.end());
    return own;
}

const std::vector<Layer>& layers()
{
    static const std::vector<Layer> table = {
        {"platform", {"platform/"}},
        {"trellum", {"platform/", "trellum/"}},
        {"client/folders", lowerAnd({"platform/", "trellum/"})},
        {"client/runtime", lowerAnd({"platform/", "trellum/"})},
        {"client/config", lowerAnd({"platform/", "trellum/"})},
        {"client/asset", lowerAnd({"platform/", "trellum/"})},
        {"client/audio", lowerAnd({"platform/", "trellum/"})},
    };
    return table;
}

bool isSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".in";
}

// Every quoted include of the files under root/layer.folder that leaves what
// the layer may include, as "file:line: #include \"header\"".
std::vector<std::string> upwardIncludes(const fs::path& root, const Layer& layer)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> found;
    const fs::path folder = root / layer.folder;
    if (!fs::is_directory(folder))
        return found;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && isSource(entry.path()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string header = match[1].str();
            const bool allowed = std::any_of(layer.allowed.begin(), layer.allowed.end(), [&](const std::string& prefix) {
                return header.rfind(prefix, 0) == 0;
            });
            // A bare name is a header beside the file.
            const bool beside = header.find('/') == std::string::npos;
            if (!allowed && !beside)
                found.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": #include \"" +
                                header + "\"");
        }
    }
    return found;
}

std::vector<std::string> allUpwardIncludes(const fs::path& root)
{
    std::vector<std::string> found;
    for (const Layer& layer : layers()) {
        const std::vector<std::string> more = upwardIncludes(root, layer);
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
class IncludeScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("include-scan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text)
    {
        const fs::path path = root / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    fs::path root;
};

TEST_F(IncludeScan, NamesFileAndLineOfEachUpwardInclude)
{
    write("client/config/a.cpp", "#include \"client/config/a.h\"\n"
                                 "#include \"client/runtime/log.h\"\n"
                                 "  #  include \"client/stretch/canvas.h\"\n"
                                 "#include <vector>\n"
                                 "#include \"client/parsefile.h\"\n");
    write("client/asset/b.h", "#include \"client/legacyui/palette.h\"\n#include \"beside.h\"\n");
    write("trellum/c.h", "#include \"platform/files.h\"\n#include \"client/config/settings.h\"\n");
    write("platform/d.cpp", "#include \"trellum/base.h\"\n");
    write("client/stretch/e.cpp", "#include \"client/gui/f.h\"\n"); // an upper layer: not scanned
    write("client/audio/g.h.in", "#include \"client/build_info.h\"\n#include \"client/chat/h.h\"\n");
    EXPECT_EQ(allUpwardIncludes(root), (std::vector<std::string>{
                                           "platform/d.cpp:1: #include \"trellum/base.h\"",
                                           "trellum/c.h:2: #include \"client/config/settings.h\"",
                                           "client/config/a.cpp:3: #include \"client/stretch/canvas.h\"",
                                           "client/config/a.cpp:5: #include \"client/parsefile.h\"",
                                           "client/asset/b.h:1: #include \"client/legacyui/palette.h\"",
                                           "client/audio/g.h.in:2: #include \"client/chat/h.h\"",
                                       }));
}

} // namespace
