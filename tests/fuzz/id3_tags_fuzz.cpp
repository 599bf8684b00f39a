// ID3 tags of MP3 files a user or an update may leave in "Music": the input
// as a file image read by libmpg123 through the memory callbacks, its tags
// copied and dumped; decoder records built directly from the bytes (strings
// of any encoding, fill and size, lists of capped counts); and the name
// lookups and text conversions on slices of the input.

#include "client/audio/sfex/id3_tags.h"
#include "client/audio/sfex/mpg123_helpers.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace mpg123 = sfex::mpg123;

// Keeps the inputs small, so each runs fast.
constexpr std::size_t largestInput = 64 * 1024;
constexpr std::size_t mostEntries = 8;

// Reads the input from the front, giving zeros once it is used up.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t next() { return at < size ? data[at++] : 0; }
    // A slice of up to `most` bytes.
    std::string slice(std::size_t most)
    {
        const std::size_t count = std::min<std::size_t>(next() % (most + 1), size - std::min(at, size));
        std::string out(reinterpret_cast<const char*>(data + std::min(at, size)), count);
        at += count;
        return out;
    }
};

// A decoder string whose bytes the fuzzer chose, with fill and size that may
// disagree with them (never beyond the bytes held).
struct FuzzString {
    std::string bytes;
    mpg123_string value{};

    void make(Bytes& in)
    {
        bytes = in.slice(200);
        const std::uint8_t shape = in.next();
        value.p = (shape & 0x80) != 0 ? nullptr : bytes.data();
        value.size = bytes.size();
        value.fill = (shape & 0x40) != 0 ? bytes.size() + (shape & 0x3F) : bytes.size() - std::min<std::size_t>(bytes.size(), shape & 0x3F);
        if ((shape & 0x40) != 0 && value.size > 0)
            value.size = std::min<std::size_t>(value.size, value.fill);
    }
};

struct FuzzText {
    FuzzString description;
    FuzzString text;
    mpg123_text entry{};

    void make(Bytes& in)
    {
        for (char& c : entry.lang)
            c = static_cast<char>(in.next());
        for (char& c : entry.id)
            c = static_cast<char>(in.next());
        description.make(in);
        text.make(in);
        entry.description = description.value;
        entry.text = text.value;
    }
};

struct FuzzPicture {
    FuzzString description;
    FuzzString mime;
    std::string data;
    mpg123_picture entry{};

    void make(Bytes& in)
    {
        entry.type = static_cast<char>(in.next());
        description.make(in);
        mime.make(in);
        data = in.slice(255);
        entry.description = description.value;
        entry.mime_type = mime.value;
        entry.size = data.size();
        // Rarely without data: that writes a line.
        entry.data = (in.next() & 0x3F) == 0x3F ? nullptr : reinterpret_cast<unsigned char*>(data.data());
    }
};

// One decoder for the whole run: making one costs far more than an input.
mpg123_handle* imageDecoder()
{
    static mpg123_handle* handle = [] {
        if (!mpg123::initLibrary())
            return static_cast<mpg123_handle*>(nullptr);
        int error = MPG123_OK;
        mpg123_handle* made = mpg123_new(nullptr, &error);
        if (made == nullptr)
            return made;
        mpg123_param(made, MPG123_RESYNC_LIMIT, -1, 0.0);
        mpg123_param(made, MPG123_FLAGS, mpg123::fileFlags, 0.0);
        mpg123_replace_reader_handle(made, mpg123::memoryRead, mpg123::memorySeek, mpg123::memoryCleanup);
        return made;
    }();
    return handle;
}

void decodeImage(const std::uint8_t* data, std::size_t size)
{
    mpg123_handle* handle = imageDecoder();
    // The decoder reads a declared tag whole, whatever the input holds; the
    // client's own limit for files is checked by the tests.
    if (handle == nullptr || mpg123::declaredId3v2Size(data, size) > largestInput)
        return;
    auto* source = new mpg123::MemorySource(data, static_cast<std::int32_t>(size));
    // The decoder owns the source from here on, also when the open fails,
    // and frees it when the handle is closed.
    if (mpg123_open_handle(handle, source) == MPG123_OK && mpg123_scan(handle) == MPG123_OK) {
        const mpg123::Tags tags = mpg123::readTags(handle);
        if (tags.id3v1)
            (void)tags.id3v1->toAString("\n  ", true);
        if (tags.id3v2)
            (void)tags.id3v2->toAString("\n  ", true);
    }
    mpg123_close(handle);
}

void buildRecords(const std::uint8_t* data, std::size_t size)
{
    mpg123_id3v1 v1{};
    std::memcpy(&v1, data, std::min(sizeof v1, size));
    (void)mpg123::ID3v1(&v1).toAString("\n", true);
    if (size <= sizeof v1)
        return;

    Bytes in{data + sizeof v1, size - sizeof v1};
    FuzzString title, artist, album, year, genre, comment;
    for (FuzzString* s : {&title, &artist, &album, &year, &genre, &comment})
        s->make(in);
    std::vector<FuzzText> comments(in.next() % (mostEntries + 1));
    for (FuzzText& t : comments)
        t.make(in);
    std::vector<FuzzText> texts(in.next() % (mostEntries + 1));
    for (FuzzText& t : texts)
        t.make(in);
    std::vector<FuzzText> extras(in.next() % (mostEntries + 1));
    for (FuzzText& t : extras)
        t.make(in);
    std::vector<FuzzPicture> pictures(in.next() % (mostEntries + 1));
    for (FuzzPicture& p : pictures)
        p.make(in);

    std::vector<mpg123_text> commentList, textList, extraList;
    for (const FuzzText& t : comments)
        commentList.push_back(t.entry);
    for (const FuzzText& t : texts)
        textList.push_back(t.entry);
    for (const FuzzText& t : extras)
        extraList.push_back(t.entry);
    std::vector<mpg123_picture> pictureList;
    for (const FuzzPicture& p : pictures)
        pictureList.push_back(p.entry);

    mpg123_id3v2 v2{};
    v2.version = in.next();
    v2.title = &title.value;
    v2.artist = &artist.value;
    v2.album = &album.value;
    v2.year = &year.value;
    v2.genre = &genre.value;
    v2.comment = &comment.value;
    // A null list with a count is what a broken decoder record could say.
    const std::uint8_t nulls = in.next();
    v2.comment_list = (nulls & 1) != 0 ? nullptr : commentList.data();
    v2.comments = (nulls & 1) != 0 ? 100000 : commentList.size();
    v2.text = (nulls & 2) != 0 ? nullptr : textList.data();
    v2.texts = (nulls & 2) != 0 ? 100000 : textList.size();
    v2.extra = extraList.data();
    v2.extras = extraList.size();
    v2.picture = pictureList.data();
    v2.pictures = pictureList.size();
    const mpg123::ID3v2 tag(&v2);
    (void)tag.toAString("\n  ", true);
    (void)tag.toAString("__default__", false);
}

void lookUp(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::text(data, std::min<std::size_t>(size, 4096));
    const std::string separator = text.empty() ? std::string("|") : text.substr(0, 1 + data[0] % 3);
    (void)mpg123::languageName(text, "__default__");
    (void)mpg123::languageName(text, separator);
    (void)mpg123::frameName(text);
    (void)mpg123::isLocalUseLanguage(text);
    (void)mpg123::fromCharArray(text.size(), separator, text.data());
    const std::string local = mpg123::utf8ToLocal(text);
    if (local.size() > text.size())
        std::abort();
    // Latin-1 survives the round trip unchanged.
    if (mpg123::utf8ToLocal(mpg123::localToUtf8(text)) != text)
        std::abort();
    (void)mpg123::pictureTypeName(size > 0 ? data[0] : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > largestInput)
        return 0;
    decodeImage(data, size);
    buildRecords(data, size);
    lookUp(data, size);
    return 0;
}
