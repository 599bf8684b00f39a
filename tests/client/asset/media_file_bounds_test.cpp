// The media files the client reads from its folders (pictures, fonts, sounds,
// music) are read only when they are regular files within their kind's
// bound: a FIFO, a link to an endless device, a socket, a folder or a file
// over the bound is refused at once with one warning that names it (a folder
// by a font's name is simply no font file), and what it was for fails as for
// a missing file.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_text.h"
#include "client/asset/image_decode_ahead.h"
#include "client/asset/picture_header.h"
#include "client/asset/sound_header.h"
#include "support/odd_files.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace CVAClient;
using assettest::AssetFixture;
using testsupport::putInPlace;
using testsupport::Stand;

namespace {

struct OddRow {
    const char* name;
    Stand stand;
    std::string reason; // the end of the warning, after the quoted path
};

// Each stand-in, with the sparse file one byte over the bound given.
std::vector<OddRow> oddRows(std::size_t bound)
{
    const std::string larger = " is larger than " + std::to_string(bound) + " bytes";
    return {{"a FIFO", Stand::Fifo, " is not a regular file"},
            {"a link to /dev/zero", Stand::ZeroLink, " is not a regular file"},
            {"a link to /dev/urandom", Stand::RandomLink, " is not a regular file"},
            {"a socket", Stand::Socket, " is not a regular file"},
            {"a folder", Stand::Folder, " is not a regular file"},
            {"a sparse file over the bound", Stand::Sparse, larger}};
}

class MediaFileBounds : public AssetFixture {
protected:
    // The warnings logged, in order.
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> found;
        for (const assettest::Line& line : lines)
            if (line.level == Trellum::Logger::Warning)
                found.push_back(line.text);
        return found;
    }
};

} // namespace

TEST_F(MediaFileBounds, APictureThatIsNoRegularFileOrTooLargeIsRefusedByName)
{
    const std::string path = program_ + "/Graphics/UI/splash.png";
    for (const OddRow& row : oddRows(PictureHeader::maxFileBytes)) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(putInPlace(path, row.stand, off_t(PictureHeader::maxFileBytes) + 1));
        clearJournal();
        EXPECT_EQ(ImageDecodeAhead::decode(path), nullptr);
        EXPECT_EQ(warnings(), std::vector<std::string>{"Picture '" + path + "'" + row.reason + ", not loaded!"});
    }
    // A picture within the bound still decodes, from the bytes read once.
    sf::Image image;
    image.create(5, 3, sf::Color::Green);
    std::filesystem::remove_all(path);
    ASSERT_TRUE(image.saveToFile(path));
    clearJournal();
    const std::unique_ptr<sf::Image> decoded = ImageDecodeAhead::decode(path);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getSize(), sf::Vector2u(5, 3));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(MediaFileBounds, AFontThatIsNoRegularFileOrTooLargeIsRefusedByNameAndFails)
{
    const std::string path = program_ + "/Font/gui.ttf";
    for (const OddRow& row : oddRows(AssetTextFont::maxFileBytes)) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(putInPlace(path, row.stand, off_t(AssetTextFont::maxFileBytes) + 1));
        AssetTextFont font;
        font.setName("font_gui");
        font.setFileName("gui");
        recordAll(&font);
        clearJournal();
        font.load();
        if (row.stand == Stand::Folder) {
            // A folder is no font file: the lookup finds nothing and says so
            // at Debug, as for a missing font, without a warning.
            EXPECT_EQ(warnings(), std::vector<std::string>{});
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const assettest::Line& line) {
                return line.level == Trellum::Logger::Debug &&
                       line.text.ends_with("]}->findFile() No file found for name: 'gui'");
            }));
        } else {
            EXPECT_EQ(warnings(), std::vector<std::string>{"Font '" + path + "'" + row.reason + ", not loaded!"});
        }
        // As a missing font: the load fails, and the font stays empty.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "succeeded"), 0);
        EXPECT_TRUE(font.fileBytes.empty());
    }
}

TEST_F(MediaFileBounds, SoundsAndMusicThatAreNoRegularFilesOrTooLargeAreRefusedByName)
{
    struct Kind {
        const char* name;
        bool whole;
        std::size_t bound;
    };
    for (const Kind& kind : {Kind{"sound", true, SoundHeader::maxSoundFileBytes},
                             Kind{"music", false, SoundHeader::maxMusicFileBytes}}) {
        const std::string path = program_ + "/Sound/" + kind.name + ".wav";
        for (const OddRow& row : oddRows(kind.bound)) {
            SCOPED_TRACE(std::string(kind.name) + ": " + row.name);
            ASSERT_NO_FATAL_FAILURE(putInPlace(path, row.stand, off_t(kind.bound) + 1));
            EXPECT_EQ(" " + SoundHeader::refusalOfFile(path, kind.whole), row.reason);
        }
        // Missing: the decoder says so.
        std::filesystem::remove_all(path);
        EXPECT_EQ(SoundHeader::refusalOfFile(path, kind.whole), "");
    }
    // Through the sound asset: one warning naming the file, and the load
    // fails as for a missing file.
    const std::string path = program_ + "/Sound/alert.wav";
    ASSERT_NO_FATAL_FAILURE(putInPlace(path, Stand::Fifo));
    AssetAudioSound sound;
    sound.setName("sound_alert");
    sound.setFileName("alert");
    clearJournal();
    EXPECT_FALSE(sound.read(path));
    EXPECT_EQ(warnings(), std::vector<std::string>{"Sound '" + path + "' is not a regular file, not loaded!"});
    EXPECT_EQ(sound.getSoundBuffer(), nullptr);
}
