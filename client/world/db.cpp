// The definition files: lines that begin with a keyword ("#DEF_ITEM") define
// the logon credentials, action button positions and items, and include
// further files. The client starts no reading of them; the reader is kept
// for the format's sake.

#include "client/world/db.h"

#include "client/folders/working_directories.h"
#include "client/legacyui/action_buttons.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/parsefile.h"
#include "client/runtime/data_files.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/world/starnet_items.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "trellum/format.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

namespace {

constexpr const char* dbSource = "Client\\trunk\\db";
constexpr std::size_t longestHost = 30;
constexpr std::size_t deepestInclude = 8;
constexpr unsigned char rightQuote = 146;
constexpr char plainQuote = 96;

struct ItemTypeCode {
    const char* code;
    std::int32_t type;
};

constexpr ItemTypeCode itemTypeCodes[] = {
    {"WEAP", 1},     {"ARMOR", 2},     {"SHIELD", 3},   {"DRIVE", 5},    {"CLOAK", 10},   {"TRADE", 13},
    {"HULL", 14},    {"FUEL", 16},     {"CARGO", 17},   {"ORE", 18},     {"AMMO", 19},    {"SYSTEM", 20},
    {"QUEST", 21},   {"FIGHTER", 22},  {"ACTIVATE", 23}, {"ENCHANT", 24}, {"UPGRADE", 25}, {"GIMMICK", 41},
};

void warn(const std::string& text)
{
    CVAClient::Log::write(text, CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
}

// The C library's reading of a decimal number, clamped to 32 bits.
std::int32_t number(std::size_t field) { return stringToInt(field_buffers[field]); }

// A name an included file may have: bare, without separators or "..".
bool bare_name(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos && name.find(':') == std::string::npos;
}

// The first IPv4 address of a host name, dotted; empty when there is none.
std::string resolve(const std::string& host, const std::string& port)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
        return {};
    std::string dotted;
    for (const addrinfo* entry = found; entry != nullptr && dotted.empty(); entry = entry->ai_next) {
        if (entry->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
            dotted = text;
    }
    freeaddrinfo(found);
    return dotted;
}

void define_launch()
{
    std::string host = field_buffers[4].substr(0, longestHost);
    if (host == "localhost")
        host = "127.0.0.1";
    else if (!host.empty() && (host[0] < '0' || host[0] > '9')) {
        const std::string address = resolve(host, field_buffers[5]);
        if (!address.empty()) {
            print_text(Trellum::format("Loaded server as [%s], resolved to [%s]", host.c_str(), address.c_str()).c_str());
            host = address;
        }
    }
    setLogonCredentials(number(3), number(5), host, field_buffers[2], field_buffers[1]);
    print_text(Trellum::format("Define Launch User[%s]", field_buffers[1].c_str()).c_str());
}

void define_action_location()
{
    const auto button = static_cast<std::uint32_t>(number(1));
    if (button >= actionButtonCount)
        return;
    action_button_x[button] = number(2);
    action_button_y[button] = number(3);
}

void define_item()
{
    const std::int32_t id = number(1);
    if (id <= 0)
        return;
    upper_field(2);
    const std::int32_t cost = number(16);
    if (cost < 0) {
        CVAClient::fatalError(Trellum::format("Item costs less than zero (%d)!", id), dbSource, true);
        return;
    }
    ItemStructure* item = create_new_item(id);
    item->cost = cost;
    item->name = field_buffers[3];
    item->type = 0;
    for (const ItemTypeCode& code : itemTypeCodes)
        if (field_buffers[2] == code.code)
            item->type = code.type;
    std::int32_t* const numbers[] = {&item->image_num, &item->image_color, &item->stackdrop, &item->num1,
                                     &item->num2,      &item->num3,        &item->num4,      &item->num5,
                                     &item->num6,      &item->num7,        &item->num8,      &item->num9};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        *numbers[i] = number(4 + i);
    item->detail = 0;
    CVAClient::Log::write(Trellum::format("DEFINE_ITEM [%d] [%s]", id, item->name.c_str()),
                          CVAClient::Log::ChannelMessage, CVAClient::Log::LevelDebug);
}

class DefinitionReader {
public:
    void read(const std::string& path);

private:
    void processLine(const std::string& path);
    void include(const std::string& from);

    std::vector<std::string> reading_; // the files being read, outermost first
};

void DefinitionReader::read(const std::string& path)
{
    std::error_code error;
    const std::string identity = std::filesystem::weakly_canonical(path, error).string();
    // A file that includes itself, directly or through others, was read again
    // and again until the stack ran out and the client crashed.
    if (std::find(reading_.begin(), reading_.end(), identity) != reading_.end()) {
        warn(Trellum::format("WARNING: Resource file[%s] is already being read.", path.c_str()));
        return;
    }
    // A missing file is created empty, as every data file the game code opens.
    std::FILE* file = open_data_file(path);
    if (file == nullptr)
        return;
    CVAClient::Log::write(Trellum::format(" Loading %s", path.c_str()), CVAClient::Log::ChannelClient,
                          CVAClient::Log::LevelInfo);
    reading_.push_back(identity);
    std::string line;
    bool overlong = false;
    // Read no further than the bound the file was checked against: a file
    // that grew after its check was read on without end.
    std::size_t taken = 0;
    for (int next = std::fgetc(file); next != EOF; next = std::fgetc(file)) {
        if (++taken > CVAClient::DataFiles::tableBytes) {
            CVAClient::DataFiles::logRefusal(path, platform::DataFileStatus::TooLarge,
                                             CVAClient::DataFiles::tableBytes, CVAClient::Log::ChannelClient,
                                             CVAClient::Log::LevelWarning);
            break;
        }
        const auto byte = static_cast<unsigned char>(next);
        const auto c = static_cast<char>(byte);
        if (byte == '\r')
            continue;
        if (byte == '\n') {
            line_buffer = line;
            line.clear();
            overlong = false;
            if (!line_buffer.empty() && line_buffer[0] == '#')
                processLine(path);
            continue;
        }
        if (byte != '\t' && (byte < 32 || byte > 122) && byte != rightQuote) {
            warn(Trellum::format("WARNING: Bad char[%d] in resource file[%s].", static_cast<signed char>(c),
                                 path.c_str()));
            break;
        }
        if (line.size() >= lineBufferLength) {
            if (!overlong)
                warn(Trellum::format("WARNING: Line too long in resource file[%s], its rest is dropped.",
                                     path.c_str()));
            overlong = true;
            continue;
        }
        line += byte == rightQuote ? plainQuote : c;
    }
    close_data_file(file);
    reading_.pop_back();
}

void DefinitionReader::processLine(const std::string& path)
{
    read_fields();
    upper_field(0);
    const std::string& keyword = field_buffers[0];
    if (keyword == "#DEF_LAUNCH")
        define_launch();
    else if (keyword == "#DEF_ACTION_LOC")
        define_action_location();
    else if (keyword == "#DEF_ITEM")
        define_item();
    else if (keyword == "#DEF_RES_FILE")
        include(path);
}

void DefinitionReader::include(const std::string& from)
{
    upper_field(1);
    const std::string name = field_buffers[1];
    if (!bare_name(name)) {
        warn(Trellum::format("WARNING: Refused resource file name[%s] in [%s].", name.c_str(), from.c_str()));
        return;
    }
    // A chain of distinct files (A1 includes A2 includes A3 ...) otherwise
    // nests without bound and overflows the stack just the same.
    if (reading_.size() >= deepestInclude) {
        warn(Trellum::format("WARNING: Resource files nest too deep at [%s].", name.c_str()));
        return;
    }
    // The name is the program folder's, wherever the including file lies.
    read(getProgramWorkingDirectory() + "/" + name);
}

} // namespace

void read_definition_file(const std::string& path) { DefinitionReader().read(path); }
