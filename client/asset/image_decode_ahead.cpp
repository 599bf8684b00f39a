#include "client/asset/image_decode_ahead.h"

#include "client/asset/asset.h"
#include "client/asset/picture_header.h"
#include "client/asset/quiet_png.h"
#include "client/asset/sprite_sheet.h"
#include "client/runtime/thread.h"
#include "platform/files.h"
#include "platform/library_errors.h"
#include "platform/large_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace CVAClient::ImageDecodeAhead {

namespace {

// The memory decoded pictures not taken yet may hold before the workers wait
// for the reader.
constexpr std::size_t aheadBytes = std::size_t{8} << 20;
// Blocks of this size and more are mapped apart while pictures are decoded.
constexpr std::size_t pictureBlockBound = std::size_t{128} << 10;

struct Picture {
    enum State { Queued, Decoding, Done } state = Queued;
    // The decoded picture; null when the quiet decoder refused the file.
    std::unique_ptr<sf::Image> image;
};

struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures;
    std::deque<std::string> queue;
    std::size_t waitingBytes = 0; // decoded and not taken
    bool stopping = false;
    std::vector<Thread*> workers;
};

// Never destroyed: a worker may still wait on it while the process exits.
Shared& shared()
{
    static Shared* state = new Shared;
    return *state;
}

int sessions = 0;

constexpr std::size_t maxWorkers = 4;

std::size_t workerCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores, 1, maxWorkers);
}

std::atomic<unsigned> decodedCount{0};

// The texture limit when the files were queued: the workers leave a larger
// picture to the reader, which refuses it before decoding.
std::atomic<std::uint32_t> queuedLimit{0};


// Decodes on a worker: only what the quiet decoder takes cleanly. Anything
// else (another format, a broken file) is left to the reader, whose SFML
// load states the failure on the window's thread as before.
std::unique_ptr<sf::Image> decodeQuietly(const std::string& path)
{
    try {
        // Only a regular file within the bound: anything else is left to
        // the reader, which refuses it with its line.
        std::string bytes;
        if (platform::readDataFile(path, bytes, PictureHeader::maxFileBytes) != platform::DataFileStatus::Read)
            return nullptr;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        // A picture without a size in its header is the reader's, which
        // decides on it before decoding.
        const std::optional<PictureHeader::Size> size = PictureHeader::read(data, bytes.size());
        if (!size || !PictureHeader::fits(*size, queuedLimit.load()))
            return nullptr;
        auto image = std::make_unique<sf::Image>();
        if (!QuietPng::decode(data, bytes.size(), *image))
            return nullptr;
        return image;
    } catch (const std::bad_alloc&) {
        // Too large to hold here: the reader tries.
        return nullptr;
    }
}

std::size_t bytesOf(const std::unique_ptr<sf::Image>& image)
{
    return image == nullptr ? 0 : static_cast<std::size_t>(image->getSize().x) * image->getSize().y * 4;
}

void worker(void*)
{
    Shared& s = shared();
    std::unique_lock<std::mutex> hold(s.lock);
    while (true) {
        s.changed.wait(hold, [&] { return s.stopping || (!s.queue.empty() && s.waitingBytes < aheadBytes); });
        if (s.stopping)
            return;
        const std::string path = s.queue.front();
        s.queue.pop_front();
        const auto found = s.pictures.find(path);
        if (found == s.pictures.end() || found->second->state != Picture::Queued)
            continue;
        const std::shared_ptr<Picture> picture = found->second;
        picture->state = Picture::Decoding;
        hold.unlock();
        std::unique_ptr<sf::Image> image = decodeQuietly(path);
        hold.lock();
        const bool decoded = image != nullptr;
        picture->image = std::move(image);
        picture->state = Picture::Done;
        s.waitingBytes += bytesOf(picture->image);
        if (decoded)
            decodedCount.fetch_add(1, std::memory_order_relaxed);
        s.changed.notify_all();
    }
}

} // namespace

void start(const std::vector<std::string>& paths)
{
    Shared& s = shared();
    queuedLimit.store(getMaxTextureSize());
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        // The files named last are read next (a collection that begins to
        // load before the pictures queued for later assets): they go first.
        std::deque<std::string> added;
        for (const std::string& path : paths) {
            if (path.empty() || s.pictures.count(path) != 0)
                continue;
            s.pictures.emplace(path, std::make_shared<Picture>());
            added.push_back(path);
        }
        s.queue.insert(s.queue.begin(), added.begin(), added.end());
        s.stopping = false;
    }
    s.changed.notify_all();
    // As many workers as cores, at most maxWorkers, and no more than there
    // are files waiting.
    std::size_t waiting = 0;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        waiting = s.queue.size();
    }
    const std::size_t wanted = std::min<std::size_t>({workerCount(), waiting, maxWorkers});
    while (s.workers.size() < wanted) {
        auto* thread = new Thread(&worker, nullptr);
        if (!thread->joinable()) {
            destroyThread(thread);
            break;
        }
        s.workers.push_back(thread);
    }
}

std::unique_ptr<sf::Image> take(const std::string& path)
{
    Shared& s = shared();
    std::unique_lock<std::mutex> hold(s.lock);
    const auto found = s.pictures.find(path);
    if (found == s.pictures.end())
        return nullptr;
    const std::shared_ptr<Picture> picture = found->second;
    if (picture->state == Picture::Queued || s.workers.empty()) {
        // Not begun: the reader decodes it; no worker will.
        s.pictures.erase(found);
        return nullptr;
    }
    s.changed.wait(hold, [&] { return picture->state == Picture::Done; });
    s.waitingBytes -= bytesOf(picture->image);
    std::unique_ptr<sf::Image> image = std::move(picture->image);
    s.pictures.erase(path);
    hold.unlock();
    s.changed.notify_all();
    return image;
}

std::unique_ptr<sf::Image> decode(const std::string& path)
{
    if (std::unique_ptr<sf::Image> image = take(path))
        return image;
    // The file is read once, without blocking on it and within its bound,
    // and decoded from memory: the decoder's own open of the path waited for
    // ever on a FIFO, and read a link to /dev/zero until memory ran out
    // (2.2 GB for the splash) before it failed.
    std::string bytes;
    const platform::DataFileStatus status = platform::readDataFile(path, bytes, PictureHeader::maxFileBytes);
    if (status == platform::DataFileStatus::Missing) {
        // As the decoder says it for a file it cannot open.
        platform::LibraryErrors::write("Failed to load image \"" + path + "\". Reason: Unable to open file\n");
        return nullptr;
    }
    if (status != platform::DataFileStatus::Read) {
        AssetLog::warning("Picture '" + path + "' " +
                          platform::describeDataFileStatus(status, PictureHeader::maxFileBytes) + ", not loaded!");
        return nullptr;
    }
    // A picture too large for the textures, or to decode, is refused by its
    // header, read for the format its bytes show (the decoder ignores the
    // file's name): decoding it whole could cost gigabytes before the texture
    // fails.
    bool unsized = false;
    const std::optional<PictureHeader::Size> size = PictureHeader::readHead(bytes, &unsized);
    const std::uint32_t limit = getMaxTextureSize();
    if (unsized) {
        AssetLog::warning("Picture '" + path + "' states no size in its first " +
                          std::to_string(PictureHeader::headBytes >> 10) + " KB, not loaded!");
        return nullptr;
    }
    if (size && !PictureHeader::hasPixels(*size)) {
        AssetLog::warning("Picture '" + path + "' is " + std::to_string(size->width) + "x" +
                          std::to_string(size->height) + ", a picture without pixels, not loaded!");
        return nullptr;
    }
    if (size && !PictureHeader::fitsTextures(*size, limit)) {
        AssetLog::warning("Picture '" + path + "' is " + std::to_string(size->width) + "x" +
                          std::to_string(size->height) + ", larger than the texture limit of " +
                          std::to_string(limit) + ", not loaded!");
        return nullptr;
    }
    if (size && !PictureHeader::fitsDecoded(*size)) {
        AssetLog::warning("Picture '" + path + "' is " + std::to_string(size->width) + "x" +
                          std::to_string(size->height) + ", more than the decoded size limit of " +
                          std::to_string(PictureHeader::maxDecodedBytes >> 20) + " MB, not loaded!");
        return nullptr;
    }
    // The decoder's reason for a file it cannot decode names the file, as
    // its own read of the path did ("from memory" otherwise).
    // Its words are taken on this thread alone: putting a buffer of our own
    // in the shared stream's place for the decode sent another thread's
    // message written meanwhile into it (or into its freed memory), and out
    // of its order.
    auto image = std::make_unique<sf::Image>();
    const bool loaded = platform::LibraryErrors::decodeNaming(
        [&] { return image->loadFromMemory(bytes.data(), bytes.size()); }, "Failed to load image from memory.",
        "Failed to load image \"" + path + "\".");
    if (!loaded)
        return nullptr;
    return image;
}

void finish()
{
    Shared& s = shared();
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        s.stopping = true;
    }
    s.changed.notify_all();
    for (Thread* thread : s.workers)
        destroyThread(thread);
    s.workers.clear();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.pictures.clear();
    s.queue.clear();
    s.waitingBytes = 0;
    s.stopping = false;
}

unsigned decodedAheadForTesting() { return decodedCount.load(std::memory_order_relaxed); }

Session::Session()
{
    // Pictures are made on the workers and freed on the window's thread
    // after upload: mapped apart, they leave no spread-out heap behind
    // (about 9 MB at the launcher of the demo data otherwise).
    if (sessions++ == 0)
        platform::fixLargeBlockBound(pictureBlockBound);
}

Session::~Session()
{
    if (--sessions == 0) {
        finish();
        platform::fixLargeBlockBound(platform::largeBlockBoundAtMost);
    }
}

} // namespace CVAClient::ImageDecodeAhead
