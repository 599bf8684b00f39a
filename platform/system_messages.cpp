/*
 * Finds the text for an error code by walking through a small constant table. The texts are string
 * literals, so the returned pointers stay valid for the whole run and must not be freed.
 */
#include "platform/system_messages.h"

namespace platform {

namespace {

struct Message {
    std::uint32_t code;
    const char* text;
};

// The search does not depend on the order of the entries, though of two entries with the same code
// the first would win. Code 0 has no entry, so success gives null.
constexpr Message kMessages[] = {
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {87, "The parameter is incorrect."},
    {144, "The directory is not a subdirectory of the root directory."},
    {161, "The specified path is invalid."},
    {183, "Cannot create a file when that file already exists."},
    {234, "More data is available."},
    {259, "No more data is available."},
    {1010, "The configuration registry key is invalid."},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {1223, "The operation was canceled by the user."},
    {1609, "Handle is in an invalid state."},
    {1627, "Function failed during execution."},
    {1630, "Data of this type is not supported."},
};

} // namespace

const char* systemMessageText(std::uint32_t code) noexcept
{
    for (const Message& m : kMessages)
        if (m.code == code)
            return m.text;
    return nullptr;
}

} // namespace platform
