#pragma once
// The demo data folder: every file the client's start-up looks for, made by
// the project itself, so that the built client runs without the game's real
// data. The pictures are flat colours with a border and their frame number,
// named and sized as the start-up asset table defines them, except the older
// interface's panels and window frames, which are plain dark colours with a
// border so that the texts drawn over them read, and the quick reference,
// which names the client's default keys; the fonts are copies of the
// system's DejaVu fonts with their copyright file; the shaders pass their
// input through; the data files hold a few lines each, and the help library
// ("Data/HelpPlain") a welcome page, two topics and a picture.
//
// The generator writes only files that do not exist yet, never overwrites
// or deletes one, and lists what a run wrote in "DEMO-DATA.txt" (created by
// the first run that writes something, appended to by later ones). It never
// follows a symbolic link inside the folder: an existing link counts as an
// existing file, and a link or a file where a sub-folder belongs is an error.
// It writes no "Services.ini", "version", patcher, sounds or music, and no
// "Configuration" or "Log" folder, which are the client's own.

#include <cstdint>
#include <string>
#include <vector>

namespace DemoData {

// How a picture is drawn.
enum class Art {
    Frames, // flat colours, a border and the frame number in every frame
    Plain,  // backgrounds: dark flat colours and a border, no number
    Glyphs, // the bitmap font: one glyph per frame
    Splash, // the loading screen: the game's name
    Icon,   // the window icon
    Cursor, // mouse pointers: frame 1 an arrow, the rest numbered frames
    QuickReference, // the quick reference window: the default keys
};

struct Picture {
    int width = 0;
    int height = 0;
    int frameSize = 0; // the frame edge of a strip; 0 for a single picture
    Art art = Art::Frames;
    std::uint32_t hue = 0; // 0 .. 359: the base colour of the frames
};

// One file of the folder.
struct FileSpec {
    enum class Kind { Picture, Text, Copy };
    std::string path; // relative to the folder, '/' between the parts
    Kind kind = Kind::Text;
    Picture picture;    // Kind::Picture
    std::string text;   // Kind::Text: the content
    std::string source; // Kind::Copy: the file copied
};

// Where the copied and drawn-from system files are (fonts-dejavu-core).
struct Sources {
    std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
    std::string fontCopyright = "/usr/share/doc/fonts-dejavu-core/copyright";
};

// The listing file of the folder.
inline constexpr const char* listingFile = "DEMO-DATA.txt";

// Every file of the demo folder but the listing, in writing order.
std::vector<FileSpec> planFiles(const Sources& sources = {});

struct Outcome {
    std::vector<std::string> written; // relative paths, in writing order
    std::size_t kept = 0;             // files that were there already
    std::string error;                // empty on success: what failed, with the path
    bool ok() const { return error.empty(); }
};

// Makes the folder (and its missing parents) and writes every planned file
// that does not exist yet, then the listing. Stops at the first file or
// folder it cannot make and says which in `error`; what was written until
// then stays and is listed.
Outcome generate(const std::string& folder, const Sources& sources = {});

} // namespace DemoData
