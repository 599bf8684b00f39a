#pragma once
// A file opened through the one reader (platform::openDataFile), streamed
// through that descriptor: the decoders of music and sounds read what was
// checked, never the path again.

#include <SFML/System/InputStream.hpp>

namespace CVAClient {

class DataFileStream : public sf::InputStream {
public:
    // Takes over the descriptor and closes it; reads stop at the size the
    // file had when it was checked, so a file grown since is not read on.
    explicit DataFileStream(int fd);
    ~DataFileStream() override;
    DataFileStream(const DataFileStream&) = delete;
    DataFileStream& operator=(const DataFileStream&) = delete;

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override { return position_; }
    sf::Int64 getSize() override { return size_; }

private:
    int fd_;
    sf::Int64 size_ = 0;
    sf::Int64 position_ = 0;
};

} // namespace CVAClient
