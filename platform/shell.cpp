/*
 * Turns a file name or web address into a started process, handing over a ready argument list so
 * that no shell parses the parameters. shellOpen first settles an absolute folder, then sends web
 * addresses straight to xdg-open. Other names become a path that must pass stat() before file
 * type, suffix and execute bits choose what runs. splitCommandLine supplies the arguments for
 * scripts and programs, while xdg-open gets the target alone.
 */
#include "platform/shell.h"

#include "platform/process.h"

#include <cctype>
#include <sys/stat.h>

namespace platform {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != 0; ++i) {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

bool isWebAddress(const std::string& file)
{
    return startsWithNoCase(file, "http://") || startsWithNoCase(file, "https://") ||
           startsWithNoCase(file, "mailto:");
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// directory made absolute against the current directory.
std::string absoluteFolder(const std::string& directory)
{
    if (!directory.empty() && directory.front() == '/')
        return directory;
    // When the current directory cannot be found, directory comes back unchanged, possibly
    // relative or empty.
    const std::string current = currentDirectory();
    if (directory.empty() || current.empty())
        return current.empty() ? directory : current;
    return current + (current.back() == '/' ? "" : "/") + directory;
}

bool openWithDesktop(const std::string& target, const std::string& directory)
{
    return startProcess("xdg-open", {"xdg-open", target}, directory, true) > 0;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& text)
{
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the plain quote, which would otherwise toggle grouping: x \"y "a b" gives
        // the three arguments x, "y and a b.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            current += '"';
            inArgument = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                args.push_back(std::move(current));
            // A moved-from string has no promised content, so it is cleared before the next
            // argument.
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(std::move(current));
    return args;
}

bool shellOpen(const std::string& file, const std::string& directory, const std::string& parameters)
{
    if (file.empty())
        return false;
    // The child changes into the folder before its program is looked for, so
    // every path handed to it is made absolute here.
    const std::string folder = absoluteFolder(directory);
    if (isWebAddress(file))
        return openWithDesktop(file, folder);

    std::string target = file;
    if (file.front() != '/' && !folder.empty())
        target = folder + (folder.back() == '/' ? "" : "/") + file;
    else if (file.front() == '-')
        target = "./" + file; // never read as an option
    // stat() follows links, so the tests below judge what a link points to.
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return false;
    // Comes before the execute-bit test, so a script needs no execute bit. The suffix is
    // case-sensitive: "run.SH" falls through to the next tests.
    if (S_ISREG(st.st_mode) && endsWith(target, ".sh")) {
        std::vector<std::string> argv{"/bin/sh", target};
        for (std::string& arg : splitCommandLine(parameters))
            argv.push_back(std::move(arg));
        return startProcess("/bin/sh", argv, folder, false) > 0;
    }
    if (S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0) {
        std::vector<std::string> argv{target};
        for (std::string& arg : splitCommandLine(parameters))
            argv.push_back(std::move(arg));
        return startProcess(target, argv, folder, false) > 0;
    }
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return openWithDesktop(target, folder);
    return false;
}

} // namespace platform
