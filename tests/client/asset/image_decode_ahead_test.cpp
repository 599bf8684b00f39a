// Pictures decoded ahead on workers: each file taken gives the picture the
// file itself decodes to (or its failure), in any order of taking; a file no
// worker has begun is left to the reader; finish drops what was not taken.

#include "client/asset/image_decode_ahead.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "platform/library_errors.h"
#include "support/temp_folder.h"
#include "trellum/logger.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CVAClient;
namespace Log = CVAClient::Log;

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
        platform::LibraryErrors::setDestination(stated.rdbuf());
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
        platform::LibraryErrors::setDestination(nullptr);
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

// SFML's error stream is shared: a worker decodes a broken picture again and
// again while the main thread writes lines of its own. Every line of the
// main thread lands in the library's log file whole, once and in its order,
// and every failure of the worker's decoder lands there whole, naming its
// file.
TEST_F(DecodeAheadFiles, AWorkerDecodingLeavesTheOtherThreadsMessagesInTheirPlace)
{
    testsupport::TempFolder data("decode_ahead_errors");
    Log::resetForTesting();
    setWorkingDirectories(data.path(), data.path());
    ASSERT_TRUE(Log::initialize());
    const std::string broken = folder_ / "broken.png";
    constexpr int decodes = 300;
    // Bounds what the file takes, well within its megabyte.
    constexpr int mostLines = 40000;
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::atomic<int> refused{0};
    std::thread worker([&] {
        started = true;
        for (int i = 0; i < decodes; ++i)
            if (ImageDecodeAhead::decode(broken) == nullptr)
                ++refused;
        done = true;
    });
    while (!started)
        std::this_thread::yield();
    int lines = 0;
    while (lines < mostLines && (!done || lines < 10))
        sf::err() << "main line " + std::to_string(lines++) + "\n";
    worker.join();
    const std::string written =
        testsupport::readBytes(data / ("Log/" + Trellum::Logger::FileHandler::fileName("sfml")));
    Log::resetForTesting();
    EXPECT_EQ(refused.load(), decodes);

    const std::string failure = "Failed to load image \"" + broken + "\". Reason: ";
    int nextLine = 0;
    int failures = 0;
    std::istringstream in(written);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("main line ", 0) == 0) {
            ASSERT_EQ(line, "main line " + std::to_string(nextLine)) << written;
            ++nextLine;
        } else {
            ASSERT_EQ(line.rfind(failure, 0), 0u) << line;
            EXPECT_GT(line.size(), failure.size()) << line;
            ++failures;
        }
    }
    EXPECT_EQ(nextLine, lines);
    EXPECT_EQ(failures, decodes);
}

} // namespace
