/*
 * Both stream buffer overrides hand their bytes straight to writeAll, which loops over write();
 * nothing is held back in between, so no flush is needed.
 */
#include "platform/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool writeAll(int fd, std::string_view content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // If 10 bytes are asked for and only 4 go out, the next turn offers the remaining 6.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize count)
{
    if (count <= 0)
        return 0;
    return writeAll(fd_, std::string_view(text, static_cast<std::size_t>(count))) ? count : 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    // An eof argument carries no character: nothing is written, and a value other than eof reports
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return writeAll(fd_, std::string_view(&character, 1)) ? c : traits_type::eof();
}

} // namespace platform
