/*
 * Reads and rewrites the text layer's shared state and opens the data files its callers read lines
 * from. A caller puts a line in line_buffer, read_fields splits it through get_field into
 * field_buffers, and upper_field can then change one of them in place. Each read_fields call
 * replaces the previous line's fields, so a value needed longer has to be copied first. The
 * standard actions are a fixed table that init_standard_actions feeds to add_player_action before
 * the slots are restored.
 */
#include "client/world/parsefile.h"

#include "client/config/configurator.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "client/world/world_objects.h"
#include "trellum/format.h"

#include <cerrno>
#include <cstdio>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fields can be longer than this, up to fieldBufferLength; what lies beyond keeps its case in
// upper_field.
constexpr std::size_t upperFieldLength = 199;

struct StandardAction {
    std::int32_t id;
    const char* name;
    std::int32_t image;
};

// Every character has these plain actions.
constexpr StandardAction standardActions[] = {
    {1, "Locker", 46},       {2, "Fabricate", 79}, {3, "Disband", 81},        {4, "Group", 78},
    {5, "Examine", 80},      {6, "Trade", 76},     {7, "Detailed Scan", 82}, {8, "Gather", 83},
    {9, "Attack", 10},       {10, "Recover", 37},  {11, "Status", 77},        {12, "Map", 48},
    {13, "Heal", 1},         {14, "Hyperspace", 64}, {15, "Mine", 39},      {16, "Ramscoop", 38},
};
constexpr std::int32_t plainActionType = 3;

} // namespace

// May be run again: it drops the current line and its fields and leaves room for a full-length
// text in each buffer.
void alloc_field_buffers()
{
    for (std::string& buffer : field_buffers) {
        buffer.clear();
        buffer.reserve(fieldBufferLength + 1);
    }
    line_buffer.clear();
    line_buffer.reserve(lineBufferLength + 1);
}

// With a tab as separator, "a<tab><tab>b" gives "a" for n = 1, "" for 2, "b" for 3 and none for 4.
// An n below 1 never matches the counter, so it also gives none.
std::optional<std::string> get_field(const std::string& text, std::int32_t n, char separator)
{
    std::size_t at = 0;
    // Field 1 starts at offset 0 with no separator before it, so it exists even in an empty text;
    // the others start just past separator n - 1.
    if (n != 1) {
        std::int32_t counter = 1;
        bool reached = false;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == separator && ++counter == n) {
                reached = true;
                break;
            }
        }
        // Running out of text is told apart from finding the separator as the last byte: "a<tab>"
        // has an empty second field, "a" has none.
        if (!reached)
            return std::nullopt;
    }
    std::string field;
    char last = 0;
    for (; at < text.size() && text[at] != separator; ++at) {
        last = text[at];
        if (last != '"')
            field += last;
    }
    // Only a quote that ends the field counts: "ab" in quotes becomes ab and a blank, while a
    // quote further in just disappears.
    if (last == '"')
        field += ' ';
    // The cut comes after the blank is added, so in an overlong field the blank is lost with the
    // rest.
    if (field.size() > fieldBufferLength)
        field.resize(fieldBufferLength);
    return field;
}

void read_fields()
{
    for (std::string& buffer : field_buffers)
        buffer.clear();
    // Each field is searched from the start of the line again. Whatever follows the fiftieth field
    // is ignored.
    for (std::size_t i = 0; i < fieldBufferCount; ++i) {
        std::optional<std::string> field = get_field(line_buffer, static_cast<std::int32_t>(i + 1), '\t');
        // A missing field leaves its buffer cleared, so afterwards it looks the same as an empty
        // one.
        if (!field)
            continue;
        field_buffers[i] = std::move(*field);
        for (const char c : field_buffers[i]) {
            // The range test needs the unsigned value, while the warning prints the signed one:
            // byte 200 is reported as -56. Printable characters above z, such as a brace, are
            // reported too.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 32 || byte > 122)
                CVAClient::Log::write(Trellum::format("WARNING: Bad char[%d] in field.", static_cast<signed char>(c)),
                                      CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
        }
    }
}

void upper_field(std::size_t n)
{
    // An index past the last buffer is ignored.
    if (n >= fieldBufferCount)
        return;
    std::string& field = field_buffers[n];
    for (std::size_t i = 0; i < field.size() && i < upperFieldLength; ++i)
        if (field[i] >= 'a' && field[i] <= 'z')
            field[i] = static_cast<char>(field[i] - 'a' + 'A');
}

std::FILE* open_data_file(const std::string& path)
{
    // Opened for reading and writing ("r+b") without waiting: the open of a
    // device (a terminal, a serial line) swapped in for the file waited for
    // it for ever. What is checked is this descriptor, and the stream reads it.
    if (const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); fd >= 0) {
        // A regular file within the tables' bound only: a FIFO here was read
        // without end (an open for reading and writing never waits for a
        // writer, its reads do), a device or a huge file for as long.
        struct stat info {};
        // The checks run in this order and the first failure decides the status that is logged.
        platform::DataFileStatus status = platform::DataFileStatus::Read;
        if (::fstat(fd, &info) != 0)
            status = platform::DataFileStatus::Unreadable;
        else if (!S_ISREG(info.st_mode))
            status = platform::DataFileStatus::NotRegular;
        else if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > CVAClient::DataFiles::tableBytes)
            status = platform::DataFileStatus::TooLarge;
        if (status == platform::DataFileStatus::Read) {
            // The non-blocking mode was wanted for the open alone; it is taken off so that the
            // stream's reads and writes work in the ordinary way.
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags != -1)
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            // On success the stream owns the descriptor and fclose closes it; on failure it is
            // still ours and is closed below.
            if (std::FILE* file = ::fdopen(fd, "r+b"))
                return file;
            status = platform::DataFileStatus::Unreadable;
        }
        ::close(fd);
        CVAClient::DataFiles::logRefusal(path, status, CVAClient::DataFiles::tableBytes, CVAClient::Log::ChannelClient,
                                         CVAClient::Log::LevelWarning);
        return nullptr;
    }
    // Created only when nothing is there: a file that appeared since the
    // first try would otherwise be emptied, and what it held lost.
    std::FILE* created = nullptr;
    // errno still holds the result of the first open, so no call that could change it may be put
    // in between.
    if (errno == ENOENT) {
        // O_EXCL makes this fail if the file has appeared meanwhile; the caller then gets null and
        // the file stays as it was.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            created = ::fdopen(fd, "w+b");
            if (created == nullptr)
                ::close(fd);
        }
    }
    if (created != nullptr) {
        CVAClient::Log::write(Trellum::format("* Warning * Creating [%s]", path.c_str()), CVAClient::Log::ChannelClient,
                              CVAClient::Log::LevelWarning);
        return created;
    }
    // Reached when the first open failed for a reason other than a missing file, and when the
    // creation failed.
    CVAClient::Log::write(Trellum::format("*** Error *** Opening [%s]. File is probably locked.", path.c_str()),
                          CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
    return nullptr;
}

void close_data_file(std::FILE* file)
{
    // fclose also writes out what is still buffered, so a failure here can mean that the last
    // writes did not reach the file.
    if (file != nullptr && std::fclose(file) != 0)
        std::perror("*** Error *** Closing file");
}

void init_standard_actions()
{
    CVAClient::Log::write("Re-Initializing standard actions...", CVAClient::Log::ChannelClient,
                          CVAClient::Log::LevelInfo);
    // The actions go in before the slots are restored, because the slots are filled by the
    // player's actions.
    for (const StandardAction& action : standardActions)
        add_player_action(action.name, plainActionType, action.image, 0, action.id, 0, 0, 0);
    CVAClient::Configurator::restoreActionSlots(logonUserName);
}
