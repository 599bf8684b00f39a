// Every file the programs open by name goes one of two ways. Either it goes
// through the one reader or writer of files from outside (the reader opens
// without blocking and reads only a regular file within a bound, on the
// descriptor it checked; the writer creates, empties or appends to a regular
// file only, never through a link or a second name, and the replacers put a
// new file in the old one's place), or it stands in a table of reasoned
// exceptions (calls_by_name.txt beside this file): a /proc or /sys file, the
// X display, a file the program made itself in a folder of its own...
//
// The sweep reads every source of the product (platform/, trellum/, client/,
// patcher/ and the demo data generator of tools/demodata/, which the set-up
// runs on the demo folder) and names each call that opens, creates, empties,
// appends to, renames, removes or runs a file by its name: open() and its
// kin, fopen(), the file streams, the libraries' loadFromFile, openFromFile
// and saveToFile, the calls of the libraries given a path (a zip archive, an
// MP3, a font, a certificate file), rename(), unlink(), exec and spawn, the
// "mv", "cp", "ln", "rm" and "exec" commands of the scripts the programs
// write, and the calls of the project's own helpers that hand a name on
// without the reader's or writer's checks. Folders are not files: opening a
// folder (O_DIRECTORY) and removing an empty one are left out. The sources
// are read as text, without their types: a system call whose name is a
// common word (open, remove, link) counts with the system's arguments only,
// and a library's member (openFromFile) counts whatever its object.
//
// A call inside the reader or writer itself (a road below) is its own work;
// a call inside a helper stands for the helper's callers, each of which is
// swept; every other call needs a row "file | function | call | reason" of
// the table. A call that no row explains fails the sweep, and so does a row
// that explains no call any more.

#include "layering/calls_by_name_scan.h"
#include "scratch_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace calls_by_name {
namespace {

namespace fs = std::filesystem;

// The one reader and writer: the functions whose bodies are the checked
// road, by file and function as the scanner names them. Their calls by name
// are their own work; calling them is never a call by name.
struct Road {
    std::string file;
    std::string function;
};

const std::vector<Road>& roads()
{
    static const std::vector<Road> table = {
        // The reader: opens without blocking, keeps only a regular file
        // within the bound (a link at the name followed or refused), and
        // reads through that descriptor.
        {"platform/files.cpp", "openDataFileAt"},
        // The writer: never through a link, never waits, a regular file only.
        {"platform/files.cpp", "openWritableFileAt"},
        // The replacers: a new file made beside the old one (O_EXCL,
        // O_NOFOLLOW), or in a private folder, and renamed over it.
        {"platform/atomic_file.cpp", "writeFileAtomicAt"},
        {"platform/atomic_file.cpp", "writeFileThroughPrivateFolder"},
        {"platform/directory.cpp", "createBeside"},
        {"platform/directory.cpp", "replaceBeneath"},
        // Removing and renaming a name: unlink and rename act on the name
        // itself, never on what a link there names, and a rename that must
        // not replace never does; the folder walks open each folder on the
        // way without following a link.
        {"platform/files.cpp", "removeFile"},
        {"platform/files.cpp", "renameNoReplace"},
        {"platform/directory.cpp", "removeEntries"},
        {"platform/directory.cpp", "removeDirectory"},
        {"platform/directory.cpp", "removeDirectoryTree"},
        {"platform/directory.cpp", "removeBeneath"},
        {"platform/directory.cpp", "renameBeneath"},
        {"platform/atomic_file.cpp", "removeStaleFilesAt"},
    };
    return table;
}

// The project's functions that hand a name on without the reader's or the
// writer's checks, or run the program it names: each of their calls is
// swept in turn.
const std::vector<Helper>& helpers()
{
    static const std::vector<Helper> table = {
        // Reads without a bound or a kind check, probes, links, syncs.
        {"platform/files.cpp", "readWholeFile", "platform", "platform/"},
        {"platform/files.cpp", "readFileHead", "platform", "platform/"},
        {"platform/files.cpp", "canOpenForReading", "platform", "platform/"},
        {"platform/files.cpp", "touchPath", "platform", "platform/"},
        {"platform/files.cpp", "createSymlink", "platform", "platform/"},
        {"platform/files.cpp", "syncFile", "platform", "platform/"},
        // The kernel's and the system's files, read blocking within a bound.
        {"platform/system_files.cpp", "readSystemFile", "platform", "platform/"},
        // Programs started or run in this process's place, by their names.
        {"platform/process.cpp", "startProcess", "platform", "platform/"},
        {"platform/shell.cpp", "shellOpen", "platform", "platform/"},
        {"platform/console.cpp", "replaceProcessImage", "platform", "platform/"},
        {"trellum/system.cpp", "shellExecuteEx", "Trellum", "trellum/"},
        {"trellum/system.cpp", "relaunch", "Trellum", "trellum/"},
        {"client/environment.cpp", "shellExecute", "CVAClient", "client/"},
        // The foundation library's faces of the helpers above.
        {"trellum/file.cpp", "readFile", "Trellum", "trellum/"},
        {"trellum/file.cpp", "readFileW", "Trellum", "trellum/"},
        {"trellum/file.cpp", "canReadFile", "Trellum", "trellum/"},
        {"trellum/file.cpp", "copyFile", "Trellum", "trellum/"},
        {"trellum/file.cpp", "touch", "Trellum", "trellum/"},
        {"trellum/file.cpp", "readDataStream", "Trellum", "trellum/"},
        {"trellum/file.cpp", "readDataStreamW", "Trellum", "trellum/"},
        {"trellum/file.cpp", "createSymbolicLink", "Trellum", "trellum/"},
        // A path object whose members read, copy and create by its name.
        {"trellum/path.cpp", "Path", "Trellum", "trellum/", true},
    };
    return table;
}

// A row of the table of exceptions: a call by name in a function of a file,
// and why it may stay so.
struct Exception {
    std::string file;
    std::string function;
    std::string call;
    std::string reason;
    int line = 0; // in the table
};

// The rows of a table: "file | function | call | reason", one a line; blank
// lines and lines starting with "#" are comments. A line of another shape
// is named in errors.
std::vector<Exception> readTable(const fs::path& path, std::vector<std::string>& errors)
{
    std::vector<Exception> rows;
    std::ifstream in(path);
    if (!in)
        errors.push_back("no table " + path.string());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t bar = line.find(" | "); fields.size() < 3 && bar != std::string::npos;
             bar = line.find(" | ", from)) {
            fields.push_back(line.substr(from, bar - from));
            from = bar + 3;
        }
        fields.push_back(line.substr(from));
        if (fields.size() != 4 || fields[3].size() < 12) {
            errors.push_back(path.filename().string() + ":" + std::to_string(number) +
                             ": not \"file | function | call | reason\": " + line);
            continue;
        }
        rows.push_back({fields[0], fields[1], fields[2], fields[3], number});
    }
    return rows;
}

// The product's sources, from the tree's root.
std::vector<std::string> productSources(const fs::path& root)
{
    std::vector<std::string> files;
    for (const char* top : {"platform", "trellum", "client", "patcher", "tools/demodata"}) {
        if (!fs::is_directory(root / top))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".in"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Finding {
    std::vector<std::string> unexplained; // "file:line: function: call"
    std::vector<std::string> stale;       // rows, roads and helpers that explain nothing
};

bool isHelperBody(const Helper& helper, const Call& call)
{
    if (call.file != helper.file)
        return false;
    return helper.type ? call.function.rfind(helper.name + "::", 0) == 0 : call.function == helper.name;
}

Finding sweep(const fs::path& root, const std::vector<Exception>& table)
{
    Finding finding;
    std::vector<bool> roadUsed(roads().size());
    std::vector<bool> helperUsed(helpers().size());
    std::vector<bool> rowUsed(table.size());
    for (const std::string& file : productSources(root)) {
        for (const Call& call : callsByName(root, file, helpers())) {
            bool excused = false;
            for (std::size_t i = 0; i < roads().size(); ++i) {
                if (roads()[i].file == call.file && roads()[i].function == call.function)
                    excused = roadUsed[i] = true;
            }
            for (std::size_t i = 0; i < helpers().size(); ++i) {
                if (isHelperBody(helpers()[i], call))
                    excused = helperUsed[i] = true;
            }
            for (std::size_t i = 0; i < table.size(); ++i) {
                const Exception& row = table[i];
                if (row.file == call.file && row.function == call.function && row.call == call.call)
                    excused = rowUsed[i] = true;
            }
            if (!excused)
                finding.unexplained.push_back(call.file + ":" + std::to_string(call.line) + ": " + call.function +
                                              ": " + call.call);
        }
    }
    for (std::size_t i = 0; i < roads().size(); ++i) {
        if (!roadUsed[i])
            finding.stale.push_back("road " + roads()[i].file + " | " + roads()[i].function);
    }
    for (std::size_t i = 0; i < helpers().size(); ++i) {
        if (!helperUsed[i])
            finding.stale.push_back("helper " + helpers()[i].file + " | " + helpers()[i].name);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!rowUsed[i])
            finding.stale.push_back("row " + std::to_string(table[i].line) + ": " + table[i].file + " | " +
                                    table[i].function + " | " + table[i].call);
    }
    return finding;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

const fs::path& tablePath()
{
    static const fs::path path = fs::path(CORVESSA_SOURCE_DIR) / "tests/layering/calls_by_name.txt";
    return path;
}

TEST(CallsByName, EveryCallByNameGoesThroughTheReaderOrWriterOrHasAReason)
{
    std::vector<std::string> errors;
    const std::vector<Exception> table = readTable(tablePath(), errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    const Finding finding = sweep(CORVESSA_SOURCE_DIR, table);
    EXPECT_TRUE(finding.unexplained.empty())
        << "calls by name outside the one reader and writer, with no row in " << tablePath().string()
        << " (route them through platform::openDataFile/readDataFile or openWritableFile and the replacers, or add "
           "a row \"file | function | call | reason\"):\n"
        << joined(finding.unexplained);
    EXPECT_TRUE(finding.stale.empty()) << "rows, roads and helpers that explain no call any more:\n"
                                       << joined(finding.stale);
}

// The scanner and the sweep on a small tree: what they must name, what they
// must let be, and how the tables excuse.
class CallByNameScan : public layering::ScratchTree {
protected:
    CallByNameScan() : ScratchTree("calls-by-name-") {}
    std::vector<std::string> scanned(const std::string& file)
    {
        std::vector<std::string> found;
        for (const Call& call : callsByName(root, file, helpers()))
            found.push_back(std::to_string(call.line) + ": " + call.function + ": " + call.call);
        return found;
    }
};

TEST_F(CallByNameScan, NamesEveryKindOfCallByNameWithItsFunction)
{
    write("client/a.cpp", "#include <fstream> // open(path, O_RDONLY) in a comment\n"
                          "namespace CVAClient {\n"
                          "int readAll(const std::string& path)\n"
                          "{\n"
                          "    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);\n"
                          "    std::FILE* file = std::fopen(path.c_str(), \"rb\");\n"
                          "    std::ifstream in(path); sf::FileInputStream music;\n"
                          "    if (fd < 0) return open(path.c_str(), O_WRONLY | O_CREAT, 0644);\n"
                          "    return ::unlink(path.c_str()) + std::rename(\"a\", \"b\") + std::remove(\"c\");\n"
                          "}\n"
                          "struct Saver {\n"
                          "    Saver(sf::Image& image) : saved_(image.saveToFile(\"x.png\")) {}\n"
                          "    void load(sf::Music* music) { music->openFromFile(\"y.ogg\"); }\n"
                          "    bool saved_;\n"
                          "};\n"
                          "void Saver2::run() const\n"
                          "{\n"
                          "    auto later = [] { return ::execv(\"/bin/sh\", nullptr); };\n"
                          "    curl_easy_setopt(handle, CURLOPT_CAINFO, \"ca.pem\");\n"
                          "    std::filesystem::remove(\"z\");\n"
                          "    fs::rename(\"z\", \"w\");\n"
                          "    unzFile zip = unzOpen64(\"p.zip\");\n"
                          "    platform::readWholeFile(\"q\", out);\n"
                          "    Trellum::readFile(\"r\");\n"
                          "    shellExecute(\"CVAPatcher\", \"\", \"\", \"open\");\n"
                          "    Trellum::Path path(\"s\");\n"
                          "}\n"
                          "const char* const script = \"#!/bin/sh\\nmv -f -- 'a' 'b'\\n\"\n"
                          "                           \"rm -f -- \\\"$0\\\"\\nexec ./CVAClient\\n\";\n"
                          "Editor::Editor()\n"
                          "    : wait([](int ms) { sleep(ms); }),\n"
                          "      open([](const std::string& path) { shellExecute(path, \"\", \"\", \"open\"); })\n"
                          "{\n"
                          "}\n"
                          "} // namespace CVAClient\n");
    EXPECT_EQ(scanned("client/a.cpp"), (std::vector<std::string>{
                                           "5: readAll: open",
                                           "6: readAll: fopen",
                                           "7: readAll: std::ifstream",
                                           "7: readAll: sf::FileInputStream",
                                           "8: readAll: open",
                                           "9: readAll: unlink",
                                           "9: readAll: rename",
                                           "9: readAll: remove",
                                           "12: Saver::Saver: saveToFile",
                                           "13: Saver::load: openFromFile",
                                           "18: Saver2::run: execv",
                                           "19: Saver2::run: CURLOPT_CAINFO",
                                           "20: Saver2::run: filesystem::remove",
                                           "21: Saver2::run: filesystem::rename",
                                           "22: Saver2::run: unzOpen64",
                                           "23: Saver2::run: platform::readWholeFile",
                                           "24: Saver2::run: Trellum::readFile",
                                           "25: Saver2::run: CVAClient::shellExecute",
                                           "26: Saver2::run: Trellum::Path",
                                           "28: script: sh: mv",
                                           "28: script: sh: rm",
                                           "28: script: sh: exec",
                                           "32: Editor::Editor: CVAClient::shellExecute",
                                       }));
}

TEST_F(CallByNameScan, LetsBeWhatOpensNoFileByName)
{
    write("platform/b.cpp",
          "#include \"platform/files.h\"\n"
          "/* ::open(path, O_RDONLY); fopen(\"x\", \"r\"); */\n"
          "namespace platform {\n"
          "bool open(const std::string& path, int flags);\n"
          "bool Window::open(const std::string& path) { return show(\"fopen(\\\"x\\\")\"); }\n"
          "void tidy(std::vector<int>& list, Window& window, int folder)\n"
          "{\n"
          "    list.erase(std::remove(list.begin(), list.end(), 3), list.end());\n"
          "    window.open(\"a\");\n"
          "    GuiWindowManager::open(1);\n"
          "    remove(1, 2);\n"
          "    system(1, 2, 3);\n"
          "    link(chain);\n"
          "    open(\"b\");\n"
          "    const int sub = ::openat(folder, \"c\", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);\n"
          "    ::open(\"d\", O_RDONLY | O_DIRECTORY);\n"
          "    ::unlinkat(folder, \"e\", AT_REMOVEDIR);\n"
          "    openDataFile(\"f\", 10);\n"
          "    readDataFile(\"g\", text, 10);\n"
          "    openWritableFile(\"h\", WriteOpening::Append);\n"
          "    const std::string said = \"the mv and exec commands are not run here\";\n"
          "}\n"
          "} // namespace platform\n");
    EXPECT_TRUE(scanned("platform/b.cpp").empty()) << joined(scanned("platform/b.cpp"));
}

TEST_F(CallByNameScan, AHelperIsNamedBareOnlyInItsOwnFolder)
{
    write("platform/c.cpp", "namespace platform {\nvoid f() { readWholeFile(\"a\", out); startProcess(\"b\", {}, \"\", true); }\n}\n");
    write("client/d.cpp", "namespace CVAClient {\nvoid g() { readWholeFile(\"a\", out); startProcess(\"b\"); }\n}\n");
    write("client/e.cpp", "void h() { Path here(\"x\"); Trellum::Path there(\"y\"); }\n");
    EXPECT_EQ(scanned("platform/c.cpp"),
              (std::vector<std::string>{"2: f: platform::readWholeFile", "2: f: platform::startProcess"}));
    EXPECT_TRUE(scanned("client/d.cpp").empty());
    EXPECT_EQ(scanned("client/e.cpp"), std::vector<std::string>{"1: h: Trellum::Path"});
}

// The tables: a road's body and a helper's body are their own work, a row
// excuses its call, and a new call by name that neither road nor row
// explains fails, as does a row that explains nothing.
TEST_F(CallByNameScan, ANewCallByNameFailsAndSoDoesAStaleRow)
{
    write("platform/files.cpp", "namespace platform {\n"
                                "int openDataFileAt(int folder, const std::string& name)\n"
                                "{\n"
                                "    return ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK);\n"
                                "}\n"
                                "bool readFileHead(const std::string& path)\n"
                                "{\n"
                                "    return ::open(path.c_str(), O_RDONLY) >= 0;\n"
                                "}\n"
                                "}\n");
    write("platform/console.cpp",
          "namespace platform {\nvoid quiet() { ::open(\"/dev/null\", O_WRONLY); }\n}\n");
    write("client/settings.cpp", "namespace CVAClient {\n"
                                 "void load(const std::string& path)\n"
                                 "{\n"
                                 "    std::string text;\n"
                                 "    platform::readDataFile(path, text, 4096);\n"
                                 "}\n"
                                 "}\n");
    const std::vector<Exception> table = {
        {"platform/console.cpp", "quiet", "open", "the system's /dev/null device"},
        {"client/settings.cpp", "load", "std::ifstream", "read the old way once"},
    };
    Finding finding = sweep(root, table);
    EXPECT_TRUE(finding.unexplained.empty()) << joined(finding.unexplained);
    EXPECT_NE(std::find(finding.stale.begin(), finding.stale.end(),
                        "row 0: client/settings.cpp | load | std::ifstream"),
              finding.stale.end())
        << joined(finding.stale);
    // Every road and helper but the two this tree holds explains nothing here.
    EXPECT_EQ(finding.stale.size(), roads().size() - 1 + helpers().size() - 1 + 1) << joined(finding.stale);

    // A new call by name in the settings: named with its file, line and
    // function.
    write("client/settings.cpp", "namespace CVAClient {\n"
                                 "void load(const std::string& path)\n"
                                 "{\n"
                                 "    std::ifstream in(path);\n"
                                 "    const int fd = ::open(path.c_str(), O_RDONLY);\n"
                                 "}\n"
                                 "}\n");
    finding = sweep(root, table);
    EXPECT_EQ(finding.unexplained, std::vector<std::string>{"client/settings.cpp:5: load: open"});
}

TEST_F(CallByNameScan, ARowOfAnotherShapeIsNamed)
{
    write("table.txt", "# comment\n\n"
                       "client/a.cpp | f | open | a reason long enough\n"
                       "client/a.cpp | f | open\n"
                       "client/a.cpp | f | open | short\n");
    std::vector<std::string> errors;
    const std::vector<Exception> rows = readTable(root / "table.txt", errors);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, "a reason long enough");
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(errors.size(), 2u) << joined(errors);
}

} // namespace
} // namespace calls_by_name
