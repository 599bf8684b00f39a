// The loader's progress lines and loading screen without a display: the
// presenting step records the status line it would show.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_text.h"
#include "client/asset/loading_screen.h"

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// Stands in for the screen with two vectors: presenting appends the current status text to shown,
// and each drawn text is appended to texts as "x,y:text". Tests compare these instead of pixels.
class AssetLoaderProgress : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        loadingScreen = true;
        loadingStatusText.clear();
        // Assigning {} first drops hooks set earlier, so a test paces its pictures only if it sets
        // pictureDue itself.
        AssetLoader::drawing() = {};
        AssetLoader::drawing().present = [this] { shown.push_back(loadingStatusText); };
        AssetLoader::drawing().drawText = [this](int x, int y, const sf::Color&, const std::string& text) {
            texts.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text);
        };
    }
    void TearDown() override
    {
        // The hooks capture this, so they must go before the fixture does; a later status would
        // otherwise call into a destroyed object.
        AssetLoader::drawing() = {};
        loadingScreen = true;
        loadingStatusText.clear();
        AssetFixture::TearDown();
    }

    std::vector<std::string> shown;
    std::vector<std::string> texts;
};

} // namespace

TEST_F(AssetLoaderProgress, EachBegunAssetShowsOneProgressLine)
{
    AssetProvider::create();
    for (const char* name : {"a", "b", "c"}) {
        auto* lore = AssetFactory::create<AssetTextLore>(name);
        lore->setFileName(name);
        AssetProvider::queue(lore);
    }
    // The total has to be taken while all three assets are still queued, since the percentage is
    // worked out from it during loading. Percentages are cut, not rounded: 2 of 3 gives 66.
    AssetLoader::loadTotal = static_cast<std::uint32_t>(AssetProvider::queueLength());
    AssetLoader::loadedCount = 0;
    AssetProvider::setOnLoadBegin(&onLoadProgress);
    // The end callback is the one that does nothing, so an asset adds its line only when its load
    // begins.
    AssetProvider::setOnLoadEnd(&onLoadNothing);
    AssetProvider::loadQueued();
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading asset 1 of 3 (33%): 'a'...",
                                               "Loading asset 2 of 3 (66%): 'b'...",
                                               "Loading asset 3 of 3 (100%): 'c'..."}));
    // These counters are static and outlive the test, so a leftover value would shift the numbers
    // of later tests.
    AssetLoader::loadTotal = 0;
    AssetLoader::loadedCount = 0;
}

TEST_F(AssetLoaderProgress, ProgressWithoutATotalShowsZeroPercent)
{
    AssetLoader::loadTotal = 0;
    AssetLoader::loadedCount = 0;
    AssetTextLore lore;
    // Conversion marks in a name must come out unchanged, which fails if the finished line is ever
    // used as a printf format.
    lore.setName("x%s%n");
    // Called directly with a total of 0: the count still rises to 1, and the percentage must be 0
    // rather than a division by zero.
    onLoadProgress(&lore, nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading asset 1 of 0 (0%): 'x%s%n'..."}));
    AssetLoader::loadedCount = 0;
}

TEST_F(AssetLoaderProgress, StatusKeepsTheLastLineAndDrawsOnlyOnTheLoadingScreen)
{
    AssetLoader::showStatus("100%s%n%d");
    AssetLoader::showStatus("");
    // An empty status presents again with the previous text. That second picture draws its own
    // three texts, so only the first three are compared below.
    EXPECT_EQ(shown, (std::vector<std::string>{"100%s%n%d", "100%s%n%d"}));
    // Centred on the window's middle, the lines 50, 40 and 30 pixels above its
    // bottom (1024 x 704 while nothing reports a size).
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
              (std::vector<std::string>{"512,654:Corvessa", "512,664:100%s%n%d", "512,674:Version 0.5 Beta"}));

    // Long enough to show a status cut by a fixed-size buffer.
    const std::string longStatus(10000, 'w');
    AssetLoader::showStatus(longStatus);
    EXPECT_EQ(loadingStatusText, longStatus);

    loadingScreen = false;
    shown.clear();
    // With the loading screen off, a status is neither presented nor stored, so the long text
    // stays.
    AssetLoader::showStatus("B");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(loadingStatusText, longStatus);
}

// A paced loading screen keeps a status that comes before its next picture
// is due, and shows it with that picture.
TEST_F(AssetLoaderProgress, AStatusBeforeThePictureIsDueWaitsForIt)
{
    bool due = true;
    int splashes = 0;
    AssetLoader::drawing().pictureDue = [&due] { return due; };
    AssetLoader::drawing().drawSplash = [&splashes](int) { ++splashes; };
    AssetLoader::showStatus("first");
    due = false;
    // This one is overwritten by "third" before a picture falls due, so it never reaches shown.
    AssetLoader::showStatus("second");
    AssetLoader::showStatus("third");
    EXPECT_EQ(loadingStatusText, "third");
    EXPECT_EQ(shown, (std::vector<std::string>{"first"}));
    EXPECT_EQ(splashes, 1);
    // One picture draws three texts; still three after three calls means the early statuses drew
    // nothing.
    EXPECT_EQ(texts.size(), 3u);
    due = true;
    // The empty status adds no text of its own but lets the due picture show the waiting "third".
    AssetLoader::showStatus("");
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(splashes, 2);
}

TEST_F(AssetLoaderProgress, WithoutAProviderTheFirstFatalErrorSaysSoAndNothingIsQueued)
{
    AssetLoader::loadAll();
    // Fatal errors are recorded here and the run goes on, so more may follow; only the first is
    // checked.
    ASSERT_FALSE(fatalCalls.empty());
    EXPECT_EQ(fatalCalls.front().message, "Asset provider not yet created!");
    EXPECT_EQ(fatalCalls.front().source, "Client\\trunk\\asset\\AssetProvider");
    EXPECT_FALSE(fatalCalls.front().retry);
    EXPECT_EQ(AssetProvider::queueLength(), 0u);
    // The render images nothing could queue were removed again.
    int removed = 0;
    for (const std::string& text : logTexts())
        removed += text.rfind("Factory removed: 'render_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(removed, 9);
}
