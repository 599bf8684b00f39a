#pragma once
// Writing a whole buffer to a file descriptor: write() is repeated until
// every byte is out, and a call cut short by a signal is simply made again.

#include <streambuf>
#include <string_view>

namespace platform {

// True when every byte was written; false, with errno set, at the first
// failed write. What came before the failure stays written.
bool writeAll(int fd, std::string_view content);

// An output stream buffer over a descriptor it does not own, for code that
// writes to a std::ostream: every write goes out at once through writeAll,
// and a failed one makes the stream bad.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;

private:
    int fd_;
};

} // namespace platform
