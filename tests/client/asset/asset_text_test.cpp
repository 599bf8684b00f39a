// Fonts and lore texts, without a display, and the shader asset's parts
// that compile nothing.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_text.h"
#include "platform/font_folders.h"

#include <SFML/Graphics/Font.hpp>

#include <cstdio>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// A real font file. copyFont writes its bytes under other names, so a file called gui.otf in these
// tests holds TrueType data.
const char* const dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Fixture that swaps the system's font folders for the list in systemFolders, so the fallback
// search sees only what a test has put there.
class AssetTexts : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, but TearDown still
        // runs. Without the font every test of this fixture is skipped, the lore and shader ones
        // included.
        if (testsupport::readBytes(dejaVu).empty())
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // The lambda reads the member at each call, so a test may set or change systemFolders
        // after SetUp and the next search uses the new list.
        platform::setSystemFontFoldersForTesting([this] { return systemFolders; });
    }
    void TearDown() override
    {
        // The lambda holds a pointer to this fixture and has to go before the fixture is
        // destroyed.
        platform::setSystemFontFoldersForTesting({});
        AssetFixture::TearDown();
    }

    static void copyFont(const std::string& to) { put(to, testsupport::readBytes(dejaVu)); }

    // Builds the start of a log line, such as "Text:Font{'font_gui'[7]}->load() " for an asset
    // with id 7. The id is read from the asset, so no test depends on how ids are handed out.
    static std::string prefix(const Asset& asset, const std::string& kind, const std::string& operation)
    {
        return "Text:" + kind + "{'" + asset.name + "'[" + std::to_string(asset.id) + "]}->" + operation + "() ";
    }

    std::vector<std::string> systemFolders;
};

} // namespace

// Both files hold the same bytes, so only the logged name tells which one was chosen.
TEST_F(AssetTexts, FontPrefersOtfInItsFolder)
{
    copyFont(program_ + "/Font/gui.otf");
    copyFont(program_ + "/Font/gui.ttf");
    AssetTextFont font;
    font.setName("font_gui");
    font.setFileName("gui");
    recordAll(&font);
    font.load();
    EXPECT_TRUE(logged(prefix(font, "Font", "findFile") + "Found regular file: 'gui.otf'"));
    EXPECT_TRUE(logged(prefix(font, "Font", "load") + "Loading succeeded: '" + program_ + "/Font/gui.otf'"));
    // An ASSERT, because the next line dereferences the pointer. The test writes no gui.ini, so 10
    // is the size a font gets without settings.
    ASSERT_NE(font.getMeta(), nullptr);
    EXPECT_EQ(font.getMeta()->getSize(), 10);
    EXPECT_NE(font.getFont(), nullptr);
}

// The settings lie in the mod folder and the font in the program folder. Finding the ini under
// Mods ties the search to that folder, so the regular gui.ttf is not used and the failure names an
// empty path.
TEST_F(AssetTexts, FontIsSoughtOnlyWhereItsSettingsLie)
{
    put(data_ + "/Mods/Font/gui.ini", "size=12\n");
    copyFont(program_ + "/Font/gui.ttf");
    AssetTextFont font;
    font.setName("font_gui");
    font.setFileName("gui");
    font.setModdable(true);
    recordAll(&font);
    font.load();
    EXPECT_TRUE(logged(prefix(font, "Font", "findFile") + "No file found for name: 'gui'"));
    EXPECT_TRUE(logged(prefix(font, "Font", "load") + "Loading failed: ''"));
    // Entries 1, 2 and 4 are compared with themselves, so their text is left open. What is checked
    // is that there are six entries, with "begin", "failed" and "end" at 0, 3 and 5.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", journal[1], journal[2], "failed", journal[4], "end"}));
}

TEST_F(AssetTexts, FontFallsBackToASystemFontOfItsSettings)
{
    const std::string system = root_ / "system";
    // The first folder does not exist, and the search has to go on to the second one.
    systemFolders = {root_ / "missing", system};
    copyFont(system + "/truetype/dejavu/DejaVuSans.ttf");
    // A file named passwd makes the entry file2=/etc/passwd a real test: a search that cut the
    // path down to its last part would find this one.
    copyFont(system + "/a/passwd");
    // Entries 0 to 4 give no font: the first is in no folder, the next three contain a slash and
    // the fifth is empty. Entry 5 is the first that can be found. There is no file6, so file7 is
    // never reached.
    put(program_ + "/Font/gui.ini", "size=11\n[alternativeWin32]\nfile0=missing.ttf\nsize0=9\nfile1=../x.ttf\n"
                                    "file2=/etc/passwd\nfile3=sub/x.ttf\nfile4=\nfile5=DejaVuSans.ttf\nsize5=14\n"
                                    "file7=x.ttf\n");
    AssetTextFont font;
    font.setName("font_gui");
    font.setFileName("gui");
    font.load();
    EXPECT_TRUE(logged(prefix(font, "Font", "findFile") + "Found alternative Win32 file: 'DejaVuSans.ttf'"));
    EXPECT_TRUE(
        logged(prefix(font, "Font", "load") + "Loading succeeded: '" + system + "/truetype/dejavu/DejaVuSans.ttf'"));
    // The size is size5, which belongs to the entry used, and neither the general size=11 nor the
    // size0=9 of a passed entry.
    EXPECT_EQ(font.getMeta()->getSize(), 14);
    // The list ends at the first missing number.
    EXPECT_EQ(font.getMeta()->getAlternatives().size(), 6u);
}

// A gui.ttf that exists but holds no font. It is still found, so the failure line names its path,
// unlike the empty path logged when no file is found.
TEST_F(AssetTexts, BrokenFontFilesFailToLoad)
{
    struct Row {
        const char* bytes;
        const char* ini;
        std::int32_t size;
    };
    // A size that is no number and one too large for 32 bits both become 0, not the 10 of a font
    // without settings.
    const Row rows[] = {{"", "size=abc\n", 0}, {"\x01\x02garbage", "size=99999999999\n", 0}};
    for (const Row& row : rows) {
        put(program_ + "/Font/gui.ttf", row.bytes);
        put(program_ + "/Font/gui.ini", row.ini);
        AssetTextFont font;
        font.setName("font_gui");
        font.setFileName("gui");
        // Drops the lines of the row before, so that the checks below see this load alone.
        clearJournal();
        font.load();
        EXPECT_TRUE(logged(prefix(font, "Font", "load") + "Loading failed: '" + program_ + "/Font/gui.ttf'"));
        // The failure is the Debug line alone.
        EXPECT_FALSE(logged("Font file '" + program_ +
                            "/Font/gui.ttf' is damaged or no font; the texts drawn with 'font_gui' stay blank!"));
        // The settings are read even though the font fails, so the meta is there to ask.
        EXPECT_EQ(font.getMeta()->getSize(), row.size);
    }
}

TEST_F(AssetTexts, SystemFontSearchTakesBareNamesOnly)
{
    const std::string system = root_ / "system";
    copyFont(system + "/b/x.ttf");
    systemFolders = {system};
    // The file lies one folder down, so the search goes into subfolders.
    EXPECT_EQ(platform::findSystemFontFile("x.ttf"), system + "/b/x.ttf");
    // "b/x.ttf" does exist below the system folder and is still refused for its separator. "b"
    // names a folder, which does not count as a file.
    for (const char* name : {"", ".", "..", "../x.ttf", "b/x.ttf", "/etc/passwd", "b\\x.ttf", "b"})
        EXPECT_EQ(platform::findSystemFontFile(name), "") << name;
    // A link to a folder is not followed.
    systemFolders = {root_ / "linked"};
    // This folder holds only the link l, so x.ttf could be reached only through it, as l/b/x.ttf.
    std::filesystem::create_directories(root_ / "linked");
    std::filesystem::create_directory_symlink(system, root_ / "linked/l");
    EXPECT_EQ(platform::findSystemFontFile("x.ttf"), "");
}

// Each section but the good ones breaks one rule: an id that is no positive 32-bit number, an
// unknown trigger, a zero or oversized coordinate, an empty text, or an r that is no number. A bad
// section is dropped alone and the ones after it are still read.
TEST_F(AssetTexts, LoreSectionsBecomeEntries)
{
    put(program_ + "/Data/LoreData.ini",
        "[12]\nr=5\ntext=  hello \ntrigger=AUTO\nx=1\ny=2\nz=3\n"
        "[12-a]\nr=5\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[word]\nr=5\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[0]\nr=5\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[13]\nr=1\ntext0=a\ntext1=b\ntrigger=activate\nx=1\ny=1\nz=1\ntitle=Old  Story\n"
        "[14]\nr=1\ntext=x\ntrigger=other\nx=1\ny=1\nz=1\n"
        "[15]\nr=1\ntext=x\ntrigger=auto\nx=1\ny=1\nz=0\n"
        "[16]\nr=1\ntext=\ntext0=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[17]\nr=1\ntext0=a\ntext2=c\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[18]\nr=abc\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[19]\nr=1\ntext=x\ntrigger=auto\nx=99999999999\ny=1\nz=1\n"
        "[-5]\nr=1\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[+5]\nr=1\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[4294967296]\nr=1\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[020]\nr=1\ntext=first\ntrigger=auto\nx=1\ny=1\nz=1\n"
        "[20]\nr=1\ntext=second\ntrigger=auto\nx=1\ny=1\nz=1\n");
    AssetTextLore lore;
    lore.setName("data_lore");
    lore.setFileName("LoreData");
    recordAll(&lore);
    // The count goes to the console and not only to the log, so standard output is captured around
    // the load.
    testing::internal::CaptureStdout();
    lore.load();
    const std::string out = testing::internal::GetCapturedStdout();
    // No line end of its own: the next console line follows at once.
    EXPECT_NE(out.find("Loaded 4 lores![asset] "), std::string::npos) << out;

    std::vector<std::uint32_t> ids;
    for (const auto& [id, entry] : lore.lores)
        ids.push_back(id);
    // The ids are compared in the order the container yields them, so they have to come out
    // rising. [020] is read as decimal 20.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{12, 13, 17, 20}));
    // The blanks around the value are trimmed, and the trigger AUTO is accepted in capitals.
    EXPECT_EQ(lore.get(12).text, "hello");
    EXPECT_EQ(lore.get(12).trigger, AssetTextLore::Auto);
    EXPECT_EQ(lore.get(12).z, 3);
    // Numbered texts are joined with one blank, while the two blanks inside the title stay as
    // written.
    EXPECT_EQ(lore.get(13).text, "a b");
    EXPECT_EQ(lore.get(13).title, "Old  Story");
    EXPECT_EQ(lore.get(13).trigger, AssetTextLore::Activate);
    // The numbering stops at the first gap: text1 is missing, so text2 is not added.
    EXPECT_EQ(lore.get(17).text, "a");
    // [020] and [20] are the same id, and the earlier section wins.
    EXPECT_EQ(lore.get(20).text, "first");
    EXPECT_TRUE(logged(prefix(lore, "Lore", "load") + "Loading succeeded: '" + program_
                       + "/Data/LoreData.ini' (4 lores)"));
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");

    // An unknown id gives a placeholder entry instead of failing.
    const AssetTextLore::Entry unknown = lore.get(99);
    EXPECT_EQ(unknown.id, 0u);
    EXPECT_EQ(unknown.text, "?");
    EXPECT_EQ(unknown.title, "?");
    EXPECT_EQ(unknown.trigger, 0);
    // Asked after get(99), this also shows that the lookup adds no entry.
    EXPECT_FALSE(lore.has(99));
}

TEST_F(AssetTexts, LoreFilesThatGiveNoEntries)
{
    struct Row {
        const char* name;
        bool folder;
        const char* line;
    };
    // A plain ini text under the name .eld loads with success but gives no entries. A folder named
    // like the file counts as no file.
    const Row rows[] = {
        {"LoreData.eld", false, "Loading succeeded: '<path>' (0 lores)"},
        {"LoreData.ini", true, "Loading failed: No file!"},
        {nullptr, false, "Loading failed: No file!"},
    };
    for (const Row& row : rows) {
        // Removes what the row before wrote; otherwise its files would still be found.
        std::filesystem::remove_all(program_ + "/Data");
        std::string path;
        if (row.name != nullptr) {
            path = program_ + "/Data/" + row.name;
            if (row.folder)
                std::filesystem::create_directories(path);
            else
                put(path, "[1]\nr=1\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n");
            // An ini beside an eld file loses.
            if (!row.folder)
                put(program_ + "/Data/LoreData.ini", "[1]\nr=1\ntext=x\ntrigger=auto\nx=1\ny=1\nz=1\n");
        }
        AssetTextLore lore;
        lore.setName("data_lore");
        lore.setFileName("LoreData");
        recordAll(&lore);
        clearJournal();
        testing::internal::CaptureStdout();
        lore.load();
        // The output is dropped, but the capture has to be ended: GoogleTest allows one at a time,
        // and the next row starts another.
        testing::internal::GetCapturedStdout();
        std::string line = row.line;
        // The row can't know the temporary folder, so the six characters of "<path>" are replaced
        // by the real path.
        if (const auto at = line.find("<path>"); at != std::string::npos)
            line.replace(at, 6, path);
        EXPECT_TRUE(logged(prefix(lore, "Lore", "load") + line)) << line;
        // This closing line is logged after a failed load as well.
        EXPECT_TRUE(logged(prefix(lore, "Lore", "load") + "Loading done: 'LoreData'"));
        EXPECT_TRUE(lore.lores.empty());
        EXPECT_EQ(journal.back(), "end");
    }
}

TEST_F(AssetTexts, ShaderCompositionRules)
{
    AssetTextShader shader;
    shader.setComposition(AssetTextShader::Fragment);
    // The first composition stays and the second call changes nothing. The shader therefore has no
    // vertex stage, and asking for vertex code throws.
    shader.setComposition(AssetTextShader::FragmentVertex);
    EXPECT_EQ(shader.getComposition(), AssetTextShader::Fragment);
    EXPECT_THROW(shader.getVertexCode(), std::logic_error);
    EXPECT_THROW(shader.getGeometryCode(), std::logic_error);
    EXPECT_NO_THROW(shader.getFragmentCode());
    // Written out instead of EXPECT_THROW because the message is checked too. ADD_FAILURE catches
    // the case where nothing is thrown.
    try {
        shader.getShader();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "There is no sf::Shader!");
    }
    EXPECT_THROW(shader.getFilePath(), std::logic_error);
    EXPECT_THROW(shader.setFilePath("x"), std::logic_error);
    EXPECT_THROW(shader.findFile(), std::logic_error);
    EXPECT_EQ(AssetTextShader::compositionToString(3), "GeometryFragmentVertex");
    EXPECT_EQ(AssetTextShader::compositionToString(8), "?");
    EXPECT_EQ(AssetText::formatToString(3), "ShaderCode");
    EXPECT_EQ(shader.getExtensions(AssetText::ShaderCode), (std::vector<std::string>{"frag", "geom", "vert"}));
    EXPECT_TRUE(shader.getExtensions(9).empty());
}

TEST_F(AssetTexts, ShaderWithoutCompositionOrSupportFails)
{
    struct Row {
        std::int32_t composition;
        std::vector<std::string> lines; // after the prefix, in order
        std::vector<std::string> calls;
    };
    // An unusable composition stops the load at once, with neither "Loading done" nor "end". With
    // a valid one each missing stage and the lack of support report "failed", three in all, and
    // the load still runs to its end.
    const Row rows[] = {
        {0, {"No shader composition specified!"}, {"begin", "failed"}},
        {8, {"No shader composition specified!"}, {"begin", "failed"}},
        {-1, {"No shader composition specified!"}, {"begin", "failed"}},
        // Headless: no shader support, the stages fall back to the built-in code.
        {AssetTextShader::FragmentVertex,
         {"Fragment code loading failed!", "Vertex code loading failed!", "No shader support on current system!",
          "Loading done: 's'"},
         {"begin", "failed", "failed", "failed", "end"}},
    };
    // Forces the answer "no support", so the rows give the same result on a machine with a
    // display.
    AssetTextShader::setSupportForTesting([] { return false; }, [] { return false; });
    for (const Row& row : rows) {
        AssetTextShader shader;
        shader.setName("s");
        shader.setFileName("s");
        shader.setComposition(row.composition);
        shader.setBuildShader(true);
        recordAll(&shader);
        clearJournal();
        shader.load();
        std::vector<std::string> calls;
        std::vector<std::string> loadLines;
        for (const std::string& entry : journal) {
            // Sorts the journal into callbacks and log lines. Of the log lines only those of
            // load() are kept, cut after the nine characters of "->load() "; lines of other
            // operations are passed over.
            if (entry.rfind("log:", 0) != 0)
                calls.push_back(entry);
            else if (entry.find("->load() ") != std::string::npos)
                loadLines.push_back(entry.substr(entry.find("->load() ") + 9));
        }
        EXPECT_EQ(loadLines, row.lines) << row.composition;
        EXPECT_EQ(calls, row.calls) << row.composition;
        EXPECT_FALSE(shader.isCompiled());
        // With setBuildShader(true) a shader that was not compiled gives null here, where the one
        // in the test before threw.
        EXPECT_EQ(shader.getShader(), nullptr);
    }
    // The replaced checks are static and would carry over into later tests. The loop uses only
    // EXPECT, so a failed row can't skip this line.
    AssetTextShader::setSupportForTesting({}, {});
}
