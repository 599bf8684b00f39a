#pragma once
// Picture files decoded ahead on worker threads (as many as cores, at most
// four) while the main thread loads the assets before them. The start-up
// names the files it is about to read, in the order it will read them; the
// workers decode them ahead of the reader, each taking the next file named;
// the reader takes each decoded picture in its own order, and uploads it to
// its texture itself (textures stay on the window's thread), so what it
// reports and logs keeps its order.
//
// Workers decode only what the quiet PNG decoder takes cleanly (the pixels
// SFML gives), and never touch SFML's error stream. Every other file (another
// format, a broken one) is left to the reader, whose SFML load decides and
// states a failure on the window's thread as before. A file the reader asks
// for that no worker has begun yet is the reader's too, so it never waits on
// a worker that waits for it.
//
// start, take and finish: main thread only.

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <string>
#include <vector>

namespace CVAClient::ImageDecodeAhead {

// Queues the files for decoding, ahead of the files queued before (a file
// already queued is not queued again), and starts the workers that are not
// running yet. The workers wait while 8 MB of decoded pictures are not taken.
void start(const std::vector<std::string>& paths);

// The picture of a queued file, once a worker decoded it (handed over, not
// copied). Null for a file not queued, not begun yet or refused by the quiet
// decoder: the caller decodes it itself.
std::unique_ptr<sf::Image> take(const std::string& path);

// Decodes the file: the picture decoded ahead when there is one, else the
// file read now by SFML (which states a failure); null when it fails. A
// picture whose header states a size that no texture of the limit
// (getMaxTextureSize) can take, or more than PictureHeader::maxDecodedBytes
// decoded, is refused before anything is decoded, with a warning naming the
// limit, and so is one whose size cannot be told before decoding (a JPEG
// whose frame header the walk of its segments does not reach, a header
// running on past the bytes read for it); the workers leave such a picture,
// and any without a size in its header, undecoded.
std::unique_ptr<sf::Image> decode(const std::string& path);

// Stops the workers (they finish the file they are on) and drops every
// picture not taken.
void finish();

// Files decoded by workers since the start of the program (tests).
unsigned decodedAheadForTesting();

// Keeps the workers while it lives; the outermost one calls finish() as it
// ends, so that no worker outlasts the loading that started it. While it
// lives, large blocks are mapped apart (platform/large_blocks.h): pictures
// made on the worker and freed here after upload go back to the system.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace CVAClient::ImageDecodeAhead
