#include "tools/demodata/demo_data.h"

#include "client/stretch/startup_asset_table.h"
#include "tools/demodata/demo_pictures.h"
#include "tools/demodata/demo_texts.h"
#include "platform/files.h"
#include "platform/write_all.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace DemoData {

namespace {

using StartupAssets::ImageDefinition;
using StartupAssets::ImageKind;

// --- The plan ------------------------------------------------------------------------------

// How many files a collection or hull set gets, numbered from 1.
constexpr int collectionFiles = 4;
constexpr int hullFiles = 8;
// The bitmap font's frames: the proportional glyphs of the space to the
// tilde (1 .. 95), then the small glyphs up to the tilde's (190).
constexpr int glyphFrames = '~' + 64;
// A picture without a listed size.
constexpr int defaultWidth = 640;
constexpr int defaultHeight = 480;

// Frames of a strip: smaller frames get more of them, from 4 to 64.
int stripFrames(int frameSize) { return std::clamp(1024 / frameSize, 4, 64); }
// The cursor sheet reaches frame 104, the highlight of the ships on the maps.
constexpr int cursorFrames = 104;

// The older interface's backgrounds: window frames, panels, slots and
// tooltips. Texts and icons are drawn over them, so they carry no number.
bool isBackground(const std::string& name)
{
    static const char* const names[] = {"graphic_frame_big", "graphic_frame_small", "graphic_tooltip",
                                        "graphic_slot",      "graphic_scanner",     "graphic_panel3",
                                        "graphic_panel4",    "graphic_panel6",      "graphic_panel7",
                                        "graphic_panel8",    "graphic_panel9"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::uint32_t hueOf(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % 360;
}

FileSpec pictureFile(const std::string& path, int width, int height, int frameSize, Art art, const std::string& name)
{
    FileSpec file;
    file.path = path;
    file.kind = FileSpec::Kind::Picture;
    file.picture = {width, height, frameSize, art, hueOf(name)};
    return file;
}

FileSpec stripFile(const std::string& path, int frameSize, int frames, Art art, const std::string& name)
{
    return pictureFile(path, frameSize, frameSize * frames, frameSize, art, name);
}

void planImage(const ImageDefinition& row, std::vector<FileSpec>& files)
{
    const std::string folder = std::string("Graphics/") + row.folder + "/";
    const std::string file = row.fileName;
    const int width = row.width > 0 ? row.width : defaultWidth;
    const int height = row.height > 0 ? row.height : row.width > 0 ? row.width : defaultHeight;
    const Art frames = isBackground(row.name) ? Art::Plain : Art::Frames;
    switch (row.kind) {
    case ImageKind::Single: {
        Art art = frames;
        if (std::string(row.name) == StartupAssets::splashImage.name)
            art = Art::Splash;
        else if (std::string(row.name) == "graphic_icon")
            art = Art::Icon;
        else if (std::string(row.name) == "graphic_quickref")
            art = Art::QuickReference;
        files.push_back(pictureFile(folder + file + ".png", width, height, 0, art, row.name));
        break;
    }
    case ImageKind::Strip: {
        const std::string name = row.name;
        if (name == StartupAssets::textImage.name)
            files.push_back(stripFile(folder + file + "_strip.png", width, glyphFrames, Art::Glyphs, name));
        else if (name == "graphic_cursor")
            files.push_back(stripFile(folder + file + "_strip.png", width, cursorFrames, Art::Cursor, name));
        else
            files.push_back(stripFile(folder + file + "_strip.png", width, stripFrames(width), frames, name));
        break;
    }
    case ImageKind::Collection:
        for (int n = 1; n <= collectionFiles; ++n) {
            const std::string numbered = folder + file + std::to_string(n);
            if (row.stripType == 1)
                files.push_back(stripFile(numbered + "_strip.png", width, stripFrames(width), Art::Frames,
                                          numbered));
            else
                files.push_back(pictureFile(numbered + ".png", width, height, 0, Art::Frames, numbered));
        }
        break;
    case ImageKind::Hulls:
        // One frame each: a hull without animation settings shows its first.
        for (int n = 1; n <= hullFiles; ++n) {
            const std::string numbered = folder + file + std::to_string(n);
            files.push_back(stripFile(numbered + ".png", width, 1, Art::Frames, numbered));
        }
        break;
    case ImageKind::Tileset:
        // The tile set takes every "<name>_strip" picture of "Graphics/Tiles",
        // which the star strip's row writes.
        break;
    }
}

// The system font each of the client's fonts is copied from.
std::string fontSource(const std::string& fileName)
{
    if (fileName == "mono")
        return "DejaVuSansMono.ttf";
    if (fileName == "serif")
        return "DejaVuSerif.ttf";
    return "DejaVuSans.ttf";
}

FileSpec textFile(const std::string& path, std::string text)
{
    FileSpec file;
    file.path = path;
    file.kind = FileSpec::Kind::Text;
    file.text = std::move(text);
    return file;
}

FileSpec copyFile(const std::string& path, const std::string& source)
{
    FileSpec file;
    file.path = path;
    file.kind = FileSpec::Kind::Copy;
    file.source = source;
    return file;
}

// --- Writing ---------------------------------------------------------------------------------

enum class Written { Yes, AlreadyThere, Failed };

std::string reason(int error) { return std::strerror(error); }

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes the sub-folders of the relative path below the folder, one by one,
// never through a symbolic link.
bool makeFolders(const std::string& folder, const std::string& relative, std::string& error)
{
    std::string path = folder;
    std::size_t start = 0;
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
        path += "/" + relative.substr(start, slash - start);
        start = slash + 1;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT || (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)) {
                error = "cannot make the folder '" + path + "': " + reason(errno);
                return false;
            }
            if (::lstat(path.c_str(), &info) != 0) {
                error = "cannot make the folder '" + path + "': " + reason(errno);
                return false;
            }
        }
        if (!S_ISDIR(info.st_mode)) {
            error = "cannot make the folder '" + path + "': something else is there";
            return false;
        }
    }
    return true;
}

// Creates the file with the bytes, never over an existing file or link.
Written writeNew(const std::string& path, const std::string& bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return Written::AlreadyThere;
        error = "cannot write '" + path + "': " + reason(errno);
        return Written::Failed;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "cannot write '" + path + "': " + reason(n < 0 ? errno : EIO);
            ::close(fd);
            platform::removeFile(path);
            return Written::Failed;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = "cannot write '" + path + "': " + reason(errno);
        platform::removeFile(path);
        return Written::Failed;
    }
    return Written::Yes;
}

// A system font or its copyright file, through the one reader: a regular
// file within the bound, never waited on.
bool readWhole(const std::string& path, std::string& bytes)
{
    constexpr std::size_t largestSource = std::size_t{64} << 20;
    return platform::readDataFile(path, bytes, largestSource) == platform::DataFileStatus::Read;
}

// Saves the picture in a private folder made beside the target (0700, a
// fresh name), where nothing else can have put a link or a FIFO at the name
// the image library writes by, and links it to the target's name, which
// fails rather than replace a file that appeared meanwhile.
Written writePicture(const std::string& path, const sf::Image& image, std::string& error)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash);
    std::string privateFolder = folder + "/.CVADemoData-XXXXXX";
    if (::mkdtemp(privateFolder.data()) == nullptr) {
        error = "cannot write '" + path + "': " + reason(errno);
        return Written::Failed;
    }
    // The target's own name keeps the picture's format.
    const std::string made = privateFolder + "/" + path.substr(slash + 1);
    // A picture is as readable as the other files the generator writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    Written result = Written::Yes;
    if (!image.saveToFile(made)) {
        error = "cannot write '" + path + "': the picture could not be saved";
        result = Written::Failed;
    } else if (::chmod(made.c_str(), 0644 & ~mask) != 0) {
        error = "cannot write '" + path + "': " + reason(errno);
        result = Written::Failed;
    } else if (::link(made.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            result = Written::AlreadyThere;
        } else {
            error = "cannot write '" + path + "': " + reason(errno);
            result = Written::Failed;
        }
    }
    platform::removeFile(made);
    ::rmdir(privateFolder.c_str());
    return result;
}

Written writeFile(const FileSpec& file, const std::string& path, const Sources& sources, std::string& error)
{
    switch (file.kind) {
    case FileSpec::Kind::Text: return writeNew(path, file.text, error);
    case FileSpec::Kind::Copy: {
        std::string bytes;
        if (!readWhole(file.source, bytes)) {
            error = "cannot read '" + file.source + "' (package fonts-dejavu-core)";
            return Written::Failed;
        }
        return writeNew(path, bytes, error);
    }
    case FileSpec::Kind::Picture: {
        sf::Image image;
        try {
            drawPicture(file.picture, sources, image);
        } catch (const std::runtime_error& problem) {
            error = "cannot draw '" + path + "': " + problem.what();
            return Written::Failed;
        }
        return writePicture(path, image, error);
    }
    }
    return Written::Failed;
}

const char* const listingHeader =
    "Demo data folder of the Corvessa client, made by CVADemoData.\n"
    "\n"
    "Every file listed below was made by the project itself: pictures of flat\n"
    "colours (most with their frame numbers), pass-through shaders, a few\n"
    "lines of data and a few help pages. The fonts in Font/ are copies of the\n"
    "DejaVu fonts (Debian package fonts-dejavu-core) with their copyright file\n"
    "beside them. None of it is the game's real data.\n"
    "\n"
    "The generator writes only files that do not exist yet: delete one to have\n"
    "the next run make it again. Configuration/ and Log/ are the client's own.\n"
    "\n"
    "Files written:\n";

// Creates the listing, or appends to it when an earlier run made it.
void writeListing(const std::string& folder, Outcome& outcome)
{
    if (outcome.written.empty())
        return;
    std::string lines;
    for (const std::string& path : outcome.written)
        lines += path + "\n";
    const std::string path = folder + "/" + listingFile;
    std::string error;
    const Written created = writeNew(path, listingHeader + lines, error);
    if (created == Written::AlreadyThere) {
        // Through the one writer: never through a link, never waiting on a
        // pipe put there, only to a regular file that has no second name.
        platform::WritableFileStatus status = platform::WritableFileStatus::Failed;
        const int fd = platform::openWritableFile(path, platform::WriteOpening::Append, 0644, &status);
        const std::string more = "\nWritten by a later run:\n" + lines;
        if (status == platform::WritableFileStatus::NotRegular)
            error = "cannot add to '" + path + "': it is not a file";
        else if (status == platform::WritableFileStatus::SecondName)
            error = "cannot add to '" + path + "': it has a second name (a hard link)";
        else if (fd < 0)
            error = "cannot add to '" + path + "': " + reason(errno);
        else if (!platform::writeAll(fd, more))
            error = "cannot add to '" + path + "': " + reason(errno);
        if (fd >= 0)
            ::close(fd);
    }
    if (outcome.error.empty())
        outcome.error = error;
}

} // namespace

std::vector<FileSpec> planFiles(const Sources& sources)
{
    std::vector<FileSpec> files;
    planImage(StartupAssets::textImage, files);
    planImage(StartupAssets::splashImage, files);
    for (const ImageDefinition& row : StartupAssets::imageTable)
        planImage(row, files);

    for (const auto& font : StartupAssets::fontTable)
        files.push_back(copyFile(std::string("Font/") + font[1] + ".ttf",
                                 sources.fontFolder + "/" + fontSource(font[1])));
    files.push_back(copyFile("Font/DejaVu-copyright.txt", sources.fontCopyright));

    for (const char* shader : StartupAssets::shaderTable) {
        const std::string name = shader;
        if (name == StartupAssets::pointLightShader) {
            files.push_back(textFile("Shader/" + name + ".frag", pointLightFragmentText()));
            files.push_back(textFile("Shader/" + name + ".vert", pointLightVertexText()));
        } else {
            files.push_back(textFile("Shader/" + name + ".frag", fragmentShaderText(name)));
        }
    }

    for (const auto& [name, text] : dataTexts())
        files.push_back(textFile("Data/" + name, text));
    // The help library as a folder, in the layout of the game's own.
    for (const auto& [name, text] : helpPageTexts())
        files.push_back(textFile("Data/HelpPlain/" + name, text));
    files.push_back(pictureFile("Data/HelpPlain/" + std::string(helpPictureName), 320, 200, 0, Art::Frames,
                                helpPictureName));
    files.push_back(textFile("Changelog.xml", changelogText()));
    return files;
}

Outcome generate(const std::string& folder, const Sources& sources)
{
    Outcome outcome;
    std::error_code problem;
    std::filesystem::create_directories(folder, problem);
    if (problem || !std::filesystem::is_directory(folder, problem)) {
        outcome.error = "cannot make the folder '" + folder + "'" + (problem ? ": " + problem.message() : "");
        return outcome;
    }
    for (const FileSpec& file : planFiles(sources)) {
        const std::string path = folder + "/" + file.path;
        if (!makeFolders(folder, file.path, outcome.error))
            break;
        if (exists(path)) {
            ++outcome.kept;
            continue;
        }
        const Written written = writeFile(file, path, sources, outcome.error);
        if (written == Written::Failed)
            break;
        if (written == Written::Yes)
            outcome.written.push_back(file.path);
        else
            ++outcome.kept;
    }
    writeListing(folder, outcome);
    return outcome;
}

} // namespace DemoData
