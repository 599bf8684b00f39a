// Tile sets without a display: the strip search and the per-tile settings
// read straight from .ini files.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_image_tileset.h"
#include "client/asset/graphic_slots.h"

#include <map>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

class AssetTileset : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        tileset_.setName("graphic_tileset");
        tileset_.setModdable(true);
    }
    void TearDown() override
    {
        // Some tests point this global at tileset_, which is destroyed with the fixture, so it
        // must not stay set.
        graphic_tileset = nullptr;
        AssetFixture::TearDown();
    }

    std::string prefix(const std::string& operation) const
    {
        return "Image:Tileset{'graphic_tileset'[" + std::to_string(tileset_.id) + "]}->" + operation + "() ";
    }

    // Reads the settings of "stars" from an .ini text (null: no file) for a
    // strip of tileCount tiles.
    AssetImageTilesetMeta* read(const char* ini, std::uint32_t tileCount = 10)
    {
        const std::string strip = program_ + "/Graphics/Tiles/stars_strip.png";
        // A null ini has to mean that no file is there, so the one from an earlier read is
        // removed. Removing a missing file is no error.
        std::filesystem::remove(program_ + "/Graphics/Tiles/stars_strip.ini");
        if (ini != nullptr)
            put(program_ + "/Graphics/Tiles/stars_strip.ini", ini);
        // readMeta keeps the first record it made for a name. Without this, a second read in one
        // test would get the old settings back.
        tileset_.metas.clear();
        // The strip picture itself is never written here: the settings depend only on its path and
        // on the tile count passed in.
        return tileset_.readMeta("stars", strip, tileCount);
    }

    AssetImageTileset tileset_;
};

} // namespace

TEST_F(AssetTileset, SearchNamesStripsAndSkipsZeroIgnoredAndFound)
{
    // Two modded files of one name: both are counted, the first listed stays.
    for (const char* name : {"star_strip.png", "stars_strip.bmp", "stars_strip.png"})
        put(data_ + "/Mods/Graphics/Tiles/" + name);
    // Only zeta is new here. The others fall out for the name 0, the hyphen, the ignored name, the
    // missing "_strip", a name already found among the mods, and the extension in capitals.
    for (const char* name : {"0_strip.png", "a-b_strip.png", "star_strip.png", "stars.png", "stars_strip.png",
                             "x_strip.PNG", "zeta_strip.png"})
        put(program_ + "/Graphics/Tiles/" + name);
    // The ignored name has to match as a whole: "star" goes, "stars" stays.
    tileset_.addFileIgnore("star");
    clearJournal();
    std::map<std::string, std::string> found;
    // Cuts off the temporary root and the slash after it, leaving paths that start with "d/" for
    // the data folder or "p/" for the program folder.
    for (const auto& [name, path] : tileset_.findFiles())
        found[name] = path.substr(root_.path().size() + 1);
    EXPECT_EQ(found, (std::map<std::string, std::string>{{"stars", "d/Mods/Graphics/Tiles/stars_strip.bmp"},
                                                         {"zeta", "p/Graphics/Tiles/zeta_strip.png"}}));
    // The whole list is compared, so a skipped file must leave no line. The total of 2 counts
    // names, not files: stars was counted twice as modded, and zeta once as regular.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{
                              prefix("findFiles") + "Processing modding path: " + data_ + "/Mods/Graphics/Tiles",
                              prefix("findFiles") + "Added modded #1 'stars.bmp'",
                              prefix("findFiles") + "Added modded #2 'stars.png'",
                              prefix("findFiles") + "Processing regular path: " + program_ + "/Graphics/Tiles",
                              prefix("findFiles") + "Added regular #1 'zeta.png'",
                              prefix("findFiles") + "Files found: modded=2 regular=1 total=2",
                          }));
}

TEST_F(AssetTileset, NoTilesFolderFindsNothingAndLoadsNothing)
{
    AssetProvider::create();
    recordAll(&tileset_);
    clearJournal();
    // Finding no folder is not a failure: the load still runs from "begin" to "end" and reports 0.
    tileset_.load();
    EXPECT_TRUE(tileset_.sheets.empty());
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");
    EXPECT_TRUE(logged(prefix("load") + "Loading done: 0"));
    // The static lookups below go through this global, so it has to be set first.
    graphic_tileset = &tileset_;
    EXPECT_TRUE(AssetImageTileset::getSpriteSheets().empty());
    // An unknown name gives a default meta called "?" and not null, so the result can be used
    // without a check.
    EXPECT_EQ(AssetImageTileset::getTilesetMeta("stars")->getName(), "?");
}

TEST_F(AssetTileset, RecordsCoverEveryTileAndReadTheirSections)
{
    AssetImageTilesetMeta* meta = read("[3]\nanimation=true\nframeNext=4\n"
                                       "[4]\nanimation=true\nframePrev=3\nframeNext=5\n"
                                       "[5]\nanimation=true\nframePrev=4\n"
                                       "[6]\ndoorType=single\ndoorOrientation=north\n"
                                       "[7]\ndoorType=Single\ndoorOrientation=NORTH\n"
                                       "[8]\nnebula=1\n"
                                       "[12]\nnebula=1\n");
    // Ten tiles give eleven records, 0 to 10. Section [12] lies beyond them and creates none.
    ASSERT_EQ(meta->tiles.size(), 11u);
    // Each tile of the chain 3, 4, 5 knows both ends, wherever it stands. The length counts the
    // steps between tiles, so three tiles give 2.
    for (std::uint32_t index : {3u, 4u, 5u}) {
        const AssetImageTilesetMeta::Tile* tile = meta->getTile(index);
        EXPECT_EQ(tile->getAnimationFirst(), 3) << index;
        EXPECT_EQ(tile->getAnimationLast(), 5) << index;
        EXPECT_EQ(meta->getChainLength(*tile), 2u) << index;
        EXPECT_EQ(meta->getChainFirst(*tile), 3) << index;
        EXPECT_EQ(meta->getChainLast(*tile), 5) << index;
    }
    EXPECT_EQ(meta->getTile(6)->getDoorType(), AssetImageTilesetMeta::DoorSingle);
    EXPECT_EQ(meta->getTile(6)->getDoorOrientation(), AssetImageTilesetMeta::North);
    // The door words are matched with their case: "Single" and "NORTH" count as not set.
    EXPECT_EQ(meta->getTile(7)->getDoorType(), 0);
    EXPECT_EQ(meta->getTile(7)->getDoorOrientation(), 0);
    EXPECT_TRUE(meta->getTile(8)->isNebula());
    // Tile 10 has no section, yet it has a record with its own index.
    EXPECT_EQ(meta->getTile(10)->getIndex(), 10u);
    // Past the records: the all-zero default.
    const AssetImageTilesetMeta::Tile* outside = meta->getTile(11);
    EXPECT_EQ(outside, &meta->defaultTile);
    EXPECT_FALSE(outside->isNebula());
    EXPECT_EQ(outside->getIndex(), 0u);
    // A negative index gets the same shared default as one past the end.
    EXPECT_EQ(meta->getTile(-1), &meta->defaultTile);
}

// Stricter than the lore ids, where [020] is taken as 20: here [01] leaves tile 1 untouched.
TEST_F(AssetTileset, OnlyATilesPlainNumberNamesItsSection)
{
    // Tile 0 and the last tile by their own names; every other spelling of a
    // number (leading zero, sign, blanks, beyond the strip) is no tile's.
    AssetImageTilesetMeta* meta = read("[0]\nnebula=1\n[3]\nnebula=1\n[01]\nnebula=1\n[+1]\nnebula=1\n"
                                       "[ 2]\nnebula=1\n[2 ]\nnebula=1\n[4]\nnebula=1\n[00]\nnebula=1\n"
                                       "[4294967296]\nnebula=1\n",
                                       3);
    // Three tiles give the records 0 to 3, so [3] is the last that can match and [4] is already
    // outside.
    ASSERT_EQ(meta->tiles.size(), 4u);
    std::vector<bool> nebulae;
    for (const AssetImageTilesetMeta::Tile& tile : meta->tiles)
        nebulae.push_back(tile.isNebula());
    EXPECT_EQ(nebulae, (std::vector<bool>{true, false, false, true}));
}

// The index is the one field filled without settings. The ends of the animation stay 0 as well and
// do not name the tile itself.
TEST_F(AssetTileset, WithoutIniEveryRecordIsZeroButItsIndex)
{
    AssetImageTilesetMeta* meta = read(nullptr, 3);
    ASSERT_EQ(meta->tiles.size(), 4u);
    for (std::uint32_t index = 0; index < 4; ++index) {
        const AssetImageTilesetMeta::Tile& tile = meta->tiles[index];
        EXPECT_EQ(tile.getIndex(), index);
        EXPECT_FALSE(tile.isAnimation() || tile.isNebula());
        EXPECT_EQ(tile.getDoorType() + tile.getDoorOrientation() + tile.getFrameNext() + tile.getFramePrev()
                      + tile.getAnimationFirst() + tile.getAnimationLast(),
                  0);
    }
}

TEST_F(AssetTileset, BrokenChainsEnd)
{
    struct Row {
        const char* ini;
        std::uint32_t tile;
        std::int32_t first;
        std::int32_t last;
        std::uint32_t length;
    };
    // Nine tiles give ten records, 0 to 9. In the cycle between 3 and 4, ten steps are an even
    // number, so the walk ends on 3 again in both directions. In the third row tile 2 reaches 3,
    // whose next link is too large to follow, so 3 is the last.
    const Row rows[] = {
        // A cycle ends after as many steps as there are records.
        {"[3]\nanimation=1\nframeNext=4\nframePrev=4\n[4]\nanimation=1\nframeNext=3\nframePrev=3\n", 3, 3, 3, 10},
        // A link outside the records ends the walk at the record before it.
        {"[3]\nanimation=1\nframeNext=99\nframePrev=-3\n", 3, 3, 3, 0},
        {"[2]\nanimation=1\nframeNext=3\n[3]\nanimation=1\nframePrev=2\nframeNext=99999999999\n", 2, 2, 3, 1},
        // A record in the middle of a chain of three.
        {"[1]\nanimation=1\nframeNext=2\n[2]\nanimation=1\nframePrev=1\nframeNext=3\n[3]\nanimation=1\nframePrev=2\n",
         2, 1, 3, 2},
    };
    for (const Row& row : rows) {
        AssetImageTilesetMeta* meta = read(row.ini, 9);
        const AssetImageTilesetMeta::Tile* tile = meta->getTile(row.tile);
        EXPECT_EQ(tile->getAnimationFirst(), row.first) << row.ini;
        EXPECT_EQ(tile->getAnimationLast(), row.last) << row.ini;
        // The length is only an upper limit here: what matters for a broken chain is that counting
        // its steps comes to an end.
        EXPECT_LE(meta->getChainLength(*tile), row.length) << row.ini;
    }
}

TEST_F(AssetTileset, AFirstMetaStaysAndUnknownNamesGetTheDefault)
{
    AssetImageTilesetMeta* first = read("[1]\nnebula=1\n");
    put(program_ + "/Graphics/Tiles/stars_strip.ini", "[1]\nnebula=0\n");
    // Calls readMeta directly because the helper read() would clear the records first. The same
    // pointer comes back, and the changed ini is not taken over.
    EXPECT_EQ(tileset_.readMeta("stars", program_ + "/Graphics/Tiles/stars_strip.png", 10), first);
    EXPECT_TRUE(first->getTile(1)->isNebula());

    graphic_tileset = &tileset_;
    EXPECT_EQ(AssetImageTileset::getTilesetMeta("stars"), first);
    const AssetImageTilesetMeta* nope = AssetImageTileset::getTilesetMeta("nope");
    EXPECT_EQ(nope->getName(), "?");
    // The default meta has a single record, as a strip of no tiles would by the rule of one more
    // than the count.
    EXPECT_EQ(nope->tiles.size(), 1u);
}

// A tile set gathers many strips through findFiles, so the calls that deal with one file name,
// path or sheet throw instead of giving an empty answer.
TEST_F(AssetTileset, UnusedSlotsThrow)
{
    EXPECT_THROW(tileset_.getFileName(), std::logic_error);
    EXPECT_THROW(tileset_.getFilePath(), std::logic_error);
    EXPECT_THROW(tileset_.setFileName("x"), std::logic_error);
    EXPECT_THROW(tileset_.setFilePath("x"), std::logic_error);
    EXPECT_THROW(tileset_.findFile(), std::logic_error);
    EXPECT_THROW(tileset_.getSpriteSheet(), std::logic_error);
    EXPECT_THROW(tileset_.setHeight(1), std::logic_error);
}
