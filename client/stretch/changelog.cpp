#include "client/stretch/changelog.h"

#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "trellum/format.h"
#include "trellum/http.h"

#include <pugixml.hpp>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>

namespace CVAClient {

namespace {

// The server's changelog is kept up to this many bytes: a reply without end
// (a host that keeps sending) would otherwise grow until the memory ran out.
constexpr std::size_t maxServerChangelogBytes = 1048576;

void appendVersion(std::string& text, const pugi::xml_node& node)
{
    if (pugi::xml_attribute version = node.attribute("version"))
        text += std::string(": ") + version.value();
    text += "\n";
}

// A block's heading and one line per child node: an element gives its first
// text or character data, a text or character-data node its own value.
void appendBlock(std::string& text, const pugi::xml_node& block, const char* heading)
{
    if (!block)
        return;
    text += heading;
    appendVersion(text, block);
    for (const pugi::xml_node& change : block.children()) {
        const bool plain = change.type() == pugi::node_pcdata || change.type() == pugi::node_cdata;
        text += std::string("    - ") + (plain ? change.value() : change.text().get()) + "\n";
    }
}

// Keeps the first bytes of a body up to its capacity; a write past it keeps
// what fits and reports a short write, which ends the transfer.
class CappedText : public std::streambuf {
public:
    CappedText(std::string& text, std::size_t capacity) : text_(text), capacity_(capacity) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        const std::size_t room = capacity_ - text_.size();
        const std::size_t taken = std::min(room, static_cast<std::size_t>(count));
        text_.append(data, taken);
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()) || text_.size() >= capacity_)
            return traits_type::eof();
        text_.push_back(traits_type::to_char_type(c));
        return c;
    }

private:
    std::string& text_;
    std::size_t capacity_;
};

} // namespace

std::string buildClientChangelog()
{
    pugi::xml_document document;
    const std::string path = getCurrentWorkingDirectory() + "/Changelog.xml";
    // Only a plain file within the pages' bound, opened without waiting:
    // the XML reader sized its buffer by seeking to the end, which a folder
    // answers with a size no allocation can hold, a FIFO hung the start and
    // a link to /dev/zero was read without end.
    std::string bytes;
    if (!DataFiles::readOnce(path, bytes, DataFiles::pageBytes, Log::ChannelClient, Log::LevelWarning))
        return "";
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto))
        return "";
    const pugi::xml_node patches = document.child("patches");
    if (!patches)
        return "";
    std::string text;
    for (const pugi::xml_node& patch : patches.children()) {
        text += "+ Patch";
        appendVersion(text, patch);
        appendBlock(text, patch.child("client"), "  + Client");
        if (pugi::xml_attribute title = patch.child("custom").attribute("title"))
            text += std::string("  - ") + title.value() + "\n";
        appendBlock(text, patch.child("launcher"), "  + Launcher");
        appendBlock(text, patch.child("updater"), "  + Updater");
        text += "\n";
    }
    return text;
}

std::string fetchServerChangelog()
{
    std::string body;
    CappedText buffer(body, maxServerChangelogBytes);
    std::ostream stream(&buffer);
    HttpRequest request;
    request.setUrl(Services::webApi().url + "?GetServerChangelog")
        .setOption("caFile", Services::webApi().caFile)
        .setOption("connectTimeout", "2")
        .setOption("timeout", "2")
        .setWriteStream(stream)
        .perform();
    if (request.getResponseCode() == 200)
        return body;
    return Trellum::format("??? (HTTP Response Code: %ld)", request.getResponseCode());
}

bool isNewClientVersion()
{
    // -1, an installation whose version file cannot be read, is compared as
    // any other number.
    if (clientVersion == nullptr)
        return false;
    if (Settings::client::lastVersion.get() == clientVersion->update)
        return false;
    Settings::client::lastVersion.set(clientVersion->update);
    return true;
}

} // namespace CVAClient
