/*
 * Checks how the sections of Assets.ini become queued assets, without loading any of them. Each
 * test writes a base file under Data, and sometimes overrides under Mods, then lets
 * AssetLoader::defineRegistry read them and inspects the provider's queue, the log and the
 * recorded fatal errors. The provider has to exist before the registry is read, because a created
 * asset that cannot be queued is removed again. finishRegistry is a separate closing step that
 * demands certain assets, so only the tests about failures call it.
 */
#include "asset_fixture.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

class AssetRegistry : public assettest::AssetFixture {
protected:
    // Writes the files first, then creates the provider, then reads the registry. Empty mods leave
    // the Mods file unwritten, so the base stands alone.
    void define(const std::string& base, const std::string& mods = "")
    {
        put(data_ + "/Data/Assets.ini", base);
        if (!mods.empty())
            put(data_ + "/Mods/Assets.ini", mods);
        AssetProvider::create();
        AssetLoader::defineRegistry();
    }
    // Names come in queue order, which lets a test check the order of definition too.
    static std::vector<std::string> queuedNames()
    {
        std::vector<std::string> names;
        for (Asset* asset : AssetProvider::queuedAssetsForTesting())
            names.push_back(asset->getName());
        return names;
    }
    template <typename T>
    static T* queued(const std::string& name)
    {
        for (Asset* asset : AssetProvider::queuedAssetsForTesting())
            if (asset->getName() == name)
                return dynamic_cast<T*>(asset);
        return nullptr;
    }
};

TEST_F(AssetRegistry, AStripSectionQueuesAConfiguredStrip)
{
    define("[ships]\ntype=Image\nsubType=Strip\nfileName=ships\n");
    auto* strip = queued<AssetImageStrip>("ships");
    ASSERT_NE(strip, nullptr);
    // The strip's file name gains "_strip" after the configured "ships". Colour masking is on and
    // the width is 0 although the section sets neither.
    EXPECT_EQ(strip->getFileName(), "ships_strip");
    EXPECT_TRUE(strip->isColorMask());
    EXPECT_EQ(strip->getWidth(), 0);
    bool created = false;
    // The text between the brackets is left out of the comparison; only the start and the end of
    // the line are fixed.
    for (const std::string& text : logTexts())
        created = created || (text.rfind("Factory created: 'ships'[", 0) == 0 && text.ends_with("] Image:Strip"));
    EXPECT_TRUE(created);
}

TEST_F(AssetRegistry, OverridesReachOnlyModdableSections)
{
    // Both "true" and "1" make a section moddable. The sections boop and plain lack the key, so
    // their overrides must have no effect.
    define("[beep]\ntype=Audio\nsubType=Sound\nmoddable=true\nfileName=beep\ngroup=2\nmono=true\n"
           "[boop]\ntype=Audio\nsubType=Sound\nfileName=boop\ngroup=2\n"
           "[tiles]\ntype=Image\nsubType=Tileset\nmoddable=1\nfileIgnore=a;b\n"
           "[plain]\ntype=Image\nsubType=Tileset\nfileIgnore=a;b\n",
           "[beep]\nlimit=3\n[boop]\nlimit=3\nfileName=other\n[tiles]\nfileIgnore=c\n"
           "[plain]\nfileIgnore=c\n[extra]\ntype=Audio\nsubType=Music\n");
    auto* beep = queued<AssetAudioSound>("beep");
    ASSERT_NE(beep, nullptr);
    // Overrides merge key by key: the limit comes from Mods, while file name, group and mono keep
    // their base values.
    EXPECT_EQ(beep->getFileName(), "beep");
    EXPECT_EQ(beep->getGroup(), 2);
    EXPECT_TRUE(beep->isMono());
    EXPECT_EQ(beep->getLimit(), 3);
    auto* boop = queued<AssetAudioSound>("boop");
    ASSERT_NE(boop, nullptr);
    EXPECT_EQ(boop->getFileName(), "boop");
    EXPECT_EQ(boop->getLimit(), 0);
    // The override's list replaces the base list as a whole.
    ASSERT_NE(queued<AssetImageTileset>("tiles"), nullptr);
    EXPECT_EQ(queued<AssetImageTileset>("tiles")->fileIgnore, std::vector<std::string>{"c"});
    ASSERT_NE(queued<AssetImageTileset>("plain"), nullptr);
    EXPECT_EQ(queued<AssetImageTileset>("plain")->fileIgnore, (std::vector<std::string>{"a", "b"}));
    // A section found only in Mods defines nothing. Asking for the base type makes sure that no
    // asset of any type slipped in.
    EXPECT_EQ(queued<Asset>("extra"), nullptr);
}

TEST_F(AssetRegistry, SectionsDefineByTypeInByteOrder)
{
    define("stray=1\ntype=Audio\nsubType=Music\n"
           "[zeta]\ntype=Text\nsubType=Lore\nfileName=LoreData\n"
           "[Alpha]\ntype=Text\nsubType=Shader\ncomposition=Vertex\n"
           "[beta]\ntype=Text\nsubType=Shader\ncomposition=vertex\n"
           "[gamma]\ntype=Text\nsubType=Shader\ncomposition=GeometryFragmentVertex\n"
           "[plain]\ntype=Text\nsubType=Plain\n"
           "[lower]\ntype=audio\nsubType=Music\n"
           "[coll]\ntype=Image\nsubType=Collection\nheight=32\nstripType=1\nwidth=99999999999\ncolorMask=maybe\n");
    // Byte order puts "Alpha" before "beta" because capitals sort first, and "zeta" comes last
    // though written first. Keys ahead of the first section define nothing, nor do the unknown
    // subtype "Plain" and the lower-case type "audio".
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"Alpha", "beta", "coll", "gamma", "zeta"}));
    EXPECT_NE(queued<AssetTextLore>("zeta"), nullptr);
    EXPECT_EQ(queued<AssetTextShader>("Alpha")->getComposition(), 7);
    // Composition names are case-sensitive: "vertex" yields 0 where "Vertex" yields 7, yet the
    // shader is still queued.
    EXPECT_EQ(queued<AssetTextShader>("beta")->getComposition(), 0);
    EXPECT_EQ(queued<AssetTextShader>("gamma")->getComposition(), 3);
    auto* collection = queued<AssetImageCollection>("coll");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->getHeight(), 32);
    EXPECT_TRUE(collection->isStripType());
    // 99999999999 does not fit in 32 bits and must give 0, not a wrapped number. The unclear
    // "maybe" still leaves colour masking on.
    EXPECT_EQ(collection->getWidth(), 0);
    EXPECT_TRUE(collection->isColorMask());
    EXPECT_FALSE(logged("Unused method!"));
    EXPECT_TRUE(fatalCalls.empty());
}

TEST_F(AssetRegistry, FilesOutsideTheAssetFoldersAreRefused)
{
    // Each refused section escapes differently: by its name, by an absolute path, or by going down
    // one folder and up two. The base of "mod" is harmless and only its override climbs, with
    // backslashes, so the check must run on the merged values.
    define("[up]\ntype=Image\nsubType=Single\nfileName=../../x\n"
           "[abs]\ntype=Image\nsubType=Single\nfileName=x\nfilePath=/etc\n"
           "[deep]\ntype=Image\nsubType=Single\nfileName=x\nfilePath=UI/../..\n"
           "[fine]\ntype=Image\nsubType=Single\nfileName=x\nfilePath=UI/Big\n"
           "[mod]\ntype=Text\nsubType=Lore\nmoddable=true\nfileName=LoreData\n",
           "[mod]\nfileName=..\\\\secret\n");
    // The section "mod" is dropped as a whole; it does not fall back to its base file name.
    EXPECT_EQ(queuedNames(), std::vector<std::string>{"fine"});
    for (const char* section : {"up", "abs", "deep", "mod"})
        EXPECT_TRUE(logged(std::string("Asset registry section '") + section +
                           "' skipped: its file lies outside the asset folders."))
            << section;
}

TEST_F(AssetRegistry, MissingFilesAndProviderDefineNothingAndLeakNothing)
{
    // Neither file exists yet, so this first call has nothing to define.
    AssetLoader::defineRegistry();
    EXPECT_TRUE(AssetProvider::queuedAssetsForTesting().empty());
    put(data_ + "/Data/Assets.ini", "[graphic_text]\ntype=Image\nsubType=Strip\nfileName=text\n");
    // A directory in place of the overrides file gives a path that exists but cannot be read as a
    // file.
    std::filesystem::create_directories(data_ + "/Mods/Assets.ini");
    AssetLoader::defineRegistry(); // no provider: created, then removed
    AssetLoader::finishRegistry();
    ASSERT_FALSE(fatalCalls.empty());
    EXPECT_EQ(fatalCalls[0].message, "Asset provider not yet created!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\asset\\AssetProvider");
}

TEST_F(AssetRegistry, MissingClosingAssetsAreFatal)
{
    // An empty base file with a provider present leaves the missing asset as the one thing to
    // report, hence exactly one fatal error.
    define("");
    AssetLoader::finishRegistry();
    ASSERT_EQ(fatalCalls.size(), 1u);
    EXPECT_EQ(fatalCalls[0].message, "Asset \"graphic_text\" is undefined!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\asset\\AssetLoader");
    EXPECT_FALSE(fatalCalls[0].retry);
}

} // namespace
