// Pictures decoded ahead on workers: each file taken gives the picture the
// file itself decodes to (or its failure), in any order of taking; a file no
// worker has begun is left to the reader; finish drops what was not taken.

#include "client/asset/image_decode_ahead.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CVAClient;

class DecodeAheadFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pictures of different sizes and contents, one file that is no
        // picture, one that is missing.
        for (int i = 0; i < 20; ++i) {
            sf::Image image;
            const auto size = static_cast<unsigned>(8 + 3 * i);
            image.create(size, size + 1, sf::Color::Black);
            for (unsigned y = 0; y < size + 1; ++y)
                for (unsigned x = 0; x < size; ++x)
                    image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 7 + i), static_cast<sf::Uint8>(y * 5),
                                                   static_cast<sf::Uint8>(i * 11), static_cast<sf::Uint8>(255 - x)));
            const std::string path = folder_ / ("picture" + std::to_string(i) + ".png");
            ASSERT_TRUE(image.saveToFile(path));
            paths_.push_back(path);
        }
        testsupport::writeBytes(folder_ / "broken.png", "\x89PNG\r\n\x1a\nnot a picture");
        paths_.push_back(folder_ / "broken.png");
        paths_.push_back(folder_ / "missing.png");
    }
    void TearDown() override { ImageDecodeAhead::finish(); }

    static bool samePicture(const sf::Image& a, const sf::Image& b)
    {
        if (a.getSize() != b.getSize())
            return false;
        const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
        return bytes == 0 || std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
    }

    testsupport::TempFolder folder_{"decode_ahead"};
    std::vector<std::string> paths_;
};

TEST_F(DecodeAheadFiles, EachFileGivesWhatItDecodesToInAnyOrderOfTaking)
{
    struct Row {
        const char* order;
        bool reversed;
    };
    for (const Row& row : {Row{"in order", false}, Row{"last first", true}}) {
        SCOPED_TRACE(row.order);
        const unsigned before = ImageDecodeAhead::decodedAheadForTesting();
        // What SFML states: only this thread writes it (the workers never do).
        std::ostringstream stated;
        std::streambuf* const saved = sf::err().rdbuf(stated.rdbuf());
        {
            const ImageDecodeAhead::Session session;
            ImageDecodeAhead::start(paths_);
            if (!row.reversed) {
                // The workers decode without the reader: the first picture
                // comes while the reader waits for nothing but it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (ImageDecodeAhead::decodedAheadForTesting() == before && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                EXPECT_GT(ImageDecodeAhead::decodedAheadForTesting(), before);
            }
            std::vector<std::string> order = paths_;
            if (row.reversed)
                std::reverse(order.begin(), order.end());
            for (const std::string& path : order) {
                SCOPED_TRACE(path);
                sf::Image expected;
                const bool decodes = expected.loadFromFile(path);
                const std::unique_ptr<sf::Image> image = ImageDecodeAhead::decode(path);
                EXPECT_EQ(image != nullptr, decodes);
                if (decodes && image != nullptr) {
                    EXPECT_TRUE(samePicture(*image, expected));
                }
            }
        }
        sf::err().rdbuf(saved);
        // Each failing file's reason once for the reference load and once
        // for the reader's: none from a worker.
        for (const char* name : {"broken.png", "missing.png"}) {
            std::size_t count = 0;
            for (std::size_t at = stated.str().find(name); at != std::string::npos;
                 at = stated.str().find(name, at + 1))
                ++count;
            EXPECT_EQ(count, 2u) << name << " in: " << stated.str();
        }
    }
}

TEST_F(DecodeAheadFiles, AFileNotQueuedOrNotBegunIsTheReadersAndFinishDropsTheRest)
{
    EXPECT_EQ(ImageDecodeAhead::take(paths_[0]), nullptr);
    {
        const ImageDecodeAhead::Session session;
        ImageDecodeAhead::start({paths_[0], paths_[1]});
        // Once decoded it is handed over once; the second ask is the reader's.
        const std::unique_ptr<sf::Image> image = ImageDecodeAhead::decode(paths_[1]);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getSize(), sf::Vector2u(11, 12));
        EXPECT_EQ(ImageDecodeAhead::take(paths_[1]), nullptr);
    }
    // The session ended: nothing is held any more.
    EXPECT_EQ(ImageDecodeAhead::take(paths_[0]), nullptr);
}

} // namespace
