/*
 * Lets the patcher tests inspect what a run left behind: the paths below a folder, the mode of a
 * file and the text that stays on a screen. The folder walk goes depth first through collect,
 * whose calls share one vector, and listTree sorts it because a directory is read in no fixed
 * order. Lines made by visibleLines can go on to containsInOrder.
 */
#include "archive_support.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace patchertest {

namespace {

void collect(const std::string& root, const std::string& relative, std::vector<std::string>& out)
{
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* stream = ::opendir(folder.c_str());
    // A folder that cannot be opened adds nothing, so a missing folder and an empty one look the
    // same to listTree.
    if (stream == nullptr)
        return;
    while (const dirent* item = ::readdir(stream)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat info {};
        // lstat does not follow links: a link to a folder is listed without a slash and not
        // entered, which also rules out endless loops.
        if (::lstat((root + "/" + rel).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            out.push_back(rel + "/");
            collect(root, rel, out);
        } else {
            out.push_back(rel);
        }
    }
    ::closedir(stream);
}

} // namespace

int modeOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return -1;
    // The mask keeps setuid, setgid and sticky, so 04755 is not taken for 0755.
    return static_cast<int>(info.st_mode & 07777);
}

std::vector<std::string> visibleLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t cursor = 0;
    auto finish = [&] {
        const std::size_t end = line.find_last_not_of(' ');
        lines.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
        line.clear();
        cursor = 0;
    };
    for (std::size_t i = 0; i < output.size(); ++i) {
        const char c = output[i];
        if (c == '\033') {
            // CSI ... final byte, or OSC ... BEL.
            if (i + 1 < output.size() && output[i + 1] == '[') {
                i += 2;
                // Stops on the final byte, which the loop's own ++i then passes: of "\033[92mDone"
                // just "Done" is left.
                while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E))
                    ++i;
            } else if (i + 1 < output.size() && output[i + 1] == ']') {
                while (i < output.size() && output[i] != '\a')
                    ++i;
            }
            continue;
        }
        if (c == '\b') {
            if (cursor > 0)
                --cursor;
        } else if (c == '\n') {
            finish();
        } else {
            // A backspace does not erase: "ab\b\bX" gives "Xb".
            if (cursor < line.size())
                line[cursor] = c;
            else
                line.push_back(c);
            ++cursor;
        }
    }
    // A rest of blanks is dropped here, while a blank line ended by a line feed stays as an empty
    // one.
    if (line.find_first_not_of(' ') != std::string::npos)
        finish();
    return lines;
}

std::vector<std::string> listTree(const std::string& folder)
{
    std::vector<std::string> out;
    collect(folder, "", out);
    std::sort(out.begin(), out.end());
    return out;
}

bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                     std::string* message)
{
    std::size_t at = 0;
    for (const std::string& wanted : expected) {
        while (at < lines.size() && lines[at] != wanted)
            ++at;
        if (at == lines.size()) {
            if (message != nullptr)
                *message = "missing (in order): \"" + wanted + "\"";
            return false;
        }
        // Steps past the match, so a text expected twice must occur twice.
        ++at;
    }
    return true;
}

} // namespace patchertest
