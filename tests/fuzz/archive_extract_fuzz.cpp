// A hostile archive extracted into a fresh folder: whatever the archive holds
// or declares, nothing appears or changes outside the target folder, no link
// appears inside it, and it holds no more than the archive's bounds allow.
//
// The archive and the target lie in a work folder of their own beside an
// outside folder. The target stays from one input to the next and is
// emptied by a walk by descriptors that also checks it; everything else is
// checked by change times, so an input costs little more than its
// extraction.

#include "fuzz/fuzz_support.h"
#include "patcher/console.h"
#include "patcher/extract.h"
#include "patcher/state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Place {
    std::string root;
    std::string work;
    std::string archive;
    std::string target;
    std::string outside;
    std::string kept;
    int targetFolder = -1;
};

const Place& place()
{
    static const Place p = [] {
        Place made;
        made.root = fuzzsupport::scratch().path();
        made.work = made.root + "/work";
        made.archive = made.work + "/version.zip";
        made.target = made.work + "/version";
        made.outside = made.root + "/outside";
        made.kept = made.outside + "/keep.txt";
        if (::mkdir(made.work.c_str(), 0755) != 0 || ::mkdir(made.outside.c_str(), 0755) != 0 ||
            ::mkdir(made.target.c_str(), 0755) != 0)
            std::abort();
        made.targetFolder = ::open(made.target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (made.targetFolder < 0)
            std::abort();
        const int archive = ::open(made.archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (archive < 0 || ::close(archive) != 0)
            std::abort();
        std::FILE* keep = std::fopen(made.kept.c_str(), "wb");
        if (keep == nullptr || std::fputs("keep", keep) < 0 || std::fclose(keep) != 0)
            std::abort();
        return made;
    }();
    return p;
}

// What must never change: the scratch and outside folders and the kept
// file, by their change times, link counts and sizes.
struct Stamp {
    struct timespec changed;
    nlink_t links;
    off_t size;
    bool operator==(const Stamp& other) const
    {
        return changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
               links == other.links && size == other.size;
    }
};

Stamp stampOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        std::abort();
    return {st.st_ctim, st.st_nlink, st.st_size};
}

// The target itself changes with every input; the work folder holds only
// the archive (rewritten in place) and the target.
std::vector<Stamp> outsideStamps(const Place& p)
{
    return {stampOf(p.root), stampOf(p.work), stampOf(p.outside), stampOf(p.kept)};
}

// The names in an open folder, "." and ".." left out.
std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    const int listing = ::dup(folder);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr)
        std::abort();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Checks and removes what the open folder holds: folders and plain files
// only. Gives the bytes of its files.
std::uint64_t checkAndEmpty(int folder)
{
    std::uint64_t bytes = 0;
    for (const std::string& name : namesIn(folder)) {
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            std::abort();
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                std::abort();
            bytes += checkAndEmpty(child);
            ::close(child);
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
                std::abort();
        } else if (S_ISREG(st.st_mode)) {
            bytes += static_cast<std::uint64_t>(st.st_size);
            if (::unlinkat(folder, name.c_str(), 0) != 0)
                std::abort();
        } else {
            std::abort();
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The extraction's lines are of no use here, and a terminal would slow
    // every input down.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    patcher::setColorOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Place& p = place();
    static const std::vector<Stamp> before = outsideStamps(p);

    const int archive = ::open(p.archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (archive < 0 || ::write(archive, data, size) != static_cast<ssize_t>(size) || ::close(archive) != 0)
        std::abort();

    patcher::unzipArchive(p.archive, p.target);
    if (patcher::state().openArchive != nullptr || patcher::state().openOutputFile != -1)
        std::abort();

    // Inside the target folders and plain files only, never more bytes than
    // deflate can make of the input.
    const std::uint64_t bytes = checkAndEmpty(p.targetFolder);
    if (bytes > 1100 * static_cast<std::uint64_t>(size) + 4096)
        std::abort();
    if (outsideStamps(p) != before)
        std::abort();
    return 0;
}
