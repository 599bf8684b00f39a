// "Data/Cleanup.ini" carried out over a program and a data folder that hold
// a few files, a folder and a link to a folder outside both. Whatever the
// file says, the outside folder and its file stay.
//
// The folders are built again only after an input changed them (most
// inputs delete or rename nothing): building them is most of the system
// calls of an input.

#include "client/folders/working_directories.h"
#include "client/runtime/cleanup.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// An entry of a folder tree: its path inside the tree, its type and, for a
// file, its size (the files of a tree differ in size, so a renaming that
// swaps two of them shows) or, for a link, its target.
using Entry = std::tuple<std::string, fs::file_type, std::string>;

std::set<Entry> entriesOf(const std::string& base, const std::string& skipped)
{
    std::set<Entry> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string inside = it->path().string().substr(base.size());
        if (inside == skipped)
            continue;
        const fs::file_type type = it->symlink_status(error).type();
        std::string detail;
        if (type == fs::file_type::regular)
            detail = std::to_string(it->file_size(error));
        else if (type == fs::file_type::symlink)
            detail = fs::read_symlink(it->path(), error).string();
        entries.emplace(inside, type, detail);
    }
    return entries;
}

struct Folders {
    std::string program;
    std::string data;
    std::string outside;
    std::set<Entry> programEntries;
    std::set<Entry> dataEntries;

    void build()
    {
        std::error_code error;
        fs::remove_all(program, error);
        fs::remove_all(data, error);
        for (const std::string& folder : {program + "/sub", data + "/Data", data + "/sub", outside})
            fs::create_directories(folder);
        for (const std::string& folder : {program, data}) {
            testsupport::writeBytes(folder + "/a.txt", "a");
            testsupport::writeBytes(folder + "/sub/b.txt", "bb");
            fs::create_directory_symlink(outside, folder + "/link", error);
        }
        testsupport::writeBytes(outside + "/precious", "keep");
    }

    bool unchanged() const
    {
        return entriesOf(program, {}) == programEntries && entriesOf(data, "/Data/Cleanup.ini") == dataEntries;
    }
};

Folders& folders()
{
    static Folders made = [] {
        const std::string root = fuzzsupport::scratch().path();
        Folders built{root + "/p", root + "/d", root + "/o", {}, {}};
        built.build();
        built.programEntries = entriesOf(built.program, {});
        built.dataEntries = entriesOf(built.data, "/Data/Cleanup.ini");
        setWorkingDirectories(built.program, built.data);
        return built;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Folders& tree = folders();
    testsupport::writeBytes(tree.data + "/Data/Cleanup.ini", fuzzsupport::text(data, size));

    CVAClient::runCleanup();

    if (testsupport::readBytes(tree.outside + "/precious") != "keep" || !fs::is_directory(tree.program)
        || !fs::is_directory(tree.data))
        std::abort();
    if (!tree.unchanged()) {
        tree.build();
        setWorkingDirectories(tree.program, tree.data);
    }
    return 0;
}
