// Decode speed and open cost of the MP3 sound file reader and the MP3
// stream, each beside the same work done by a plain libmpg123 handle, and
// the cost of copying and dumping an ID3v2 record beside copying its bytes
// into plain strings. "audio_s_per_cpu_s" is seconds of audio decoded per
// second of CPU time.

#include "client/audio/sfex/id3_tags.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "client/audio/sfex/sound_stream_mpg123.h"
#include "support/silent_audio.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string fixture = std::string(AUDIO_FIXTURES) + "/stereo60s.mp3";
// The rates below are computed from this constant, not from the samples decoded, so it must match
// the length of the fixture.
constexpr double audioSeconds = 60.0;

// Registration sits in a constructor so that a function-local static runs it once, however often
// the benchmark library enters the function.
struct Registered {
    Registered() { sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>(); }
};

void BM_Mp3ReaderDecode(benchmark::State& state)
{
    static Registered registered;
    std::ostringstream quiet; // the final "stream empty" line
    // std::cerr points into the local stream from here on, so its old buffer must be put back
    // before quiet is destroyed. The error path leaves the loop with break, not return, and so
    // still gets there.
    std::streambuf* old = std::cerr.rdbuf(quiet.rdbuf());
    // 88200 values, one second of two-channel sound at 44.1 kHz.
    std::vector<sf::Int16> samples(44100 * 2);
    for (auto _ : state) {
        sf::InputSoundFile file;
        if (!file.openFromFile(fixture)) {
            state.SkipWithError("fixture missing");
            break;
        }
        // A read that fills less than the whole buffer marks the end of the file.
        while (file.read(samples.data(), samples.size()) == samples.size())
            ;
    }
    std::cerr.rdbuf(old);
    // kIsRate divides the value by the measured CPU time: 10 iterations in 2 seconds give 60 * 10
    // / 2 = 300.
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp3ReaderDecode)->Unit(benchmark::kMillisecond);

void BM_Mpg123PlainDecode(benchmark::State& state)
{
    mpg123_init();
    // 176400 bytes, the same size as the 88200 16-bit samples of the reader's benchmark, so both
    // ask for equal portions.
    std::vector<unsigned char> buffer(44100 * 4);
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        // BM_Mpg123Scan passes the same flags; change both together to keep the two baselines
        // comparable.
        mpg123_param(handle, MPG123_FLAGS, 0x8060, 0.0);
        if (mpg123_open(handle, fixture.c_str()) != MPG123_OK) {
            mpg123_delete(handle);
            state.SkipWithError("fixture missing");
            break;
        }
        std::size_t done = 0;
        int answer = MPG123_OK;
        // MPG123_NEW_FORMAT only announces the output format, as happens at the start of a stream,
        // so it must not end the loop. Any other answer, such as MPG123_DONE, does.
        while (answer == MPG123_OK || answer == MPG123_NEW_FORMAT)
            answer = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        mpg123_close(handle);
        mpg123_delete(handle);
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mpg123PlainDecode)->Unit(benchmark::kMillisecond);

// Times opening the file, the format check and the reader's open on one stream, without asking for
// samples. The reader is declared in the inner block and so is destroyed before the stream it was
// opened on.
void BM_Mp3ReaderOpen(benchmark::State& state)
{
    for (auto _ : state) {
        sf::FileInputStream stream;
        stream.open(fixture);
        bool opened = false;
        if (sfex::SoundFileReaderMpg123::check(stream)) {
            sfex::SoundFileReaderMpg123 reader;
            sf::SoundFileReader::Info info;
            opened = reader.open(stream, info);
        }
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_Mp3ReaderOpen)->Unit(benchmark::kMillisecond);

// The counterpart to BM_Mp3ReaderOpen: mpg123_scan walks through the frames of the whole file, so
// that mpg123_length can give an exact length instead of an estimate.
void BM_Mpg123Scan(benchmark::State& state)
{
    mpg123_init();
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_FLAGS, 0x8060, 0.0);
        if (mpg123_open(handle, fixture.c_str()) == MPG123_OK)
            mpg123_scan(handle);
        benchmark::DoNotOptimize(mpg123_length(handle));
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}
BENCHMARK(BM_Mpg123Scan)->Unit(benchmark::kMillisecond);

// --- The MP3 stream -------------------------------------------------------------

struct DrivenStream : sfex::SoundStreamMpg123 {
    using sfex::SoundStreamMpg123::onGetData;
};

void BM_StreamDecode(benchmark::State& state)
{
    // One stream object serves all iterations and is opened again in each, so its construction is
    // not timed.
    DrivenStream stream;
    for (auto _ : state) {
        if (!stream.openFromFile(fixture)) {
            state.SkipWithError("fixture missing");
            break;
        }
        sf::SoundStream::Chunk chunk;
        // onGetData is called directly, without play(), so decoding runs at full speed on this
        // thread instead of at the pace of playback. In SFML a false result means that the stream
        // ends.
        while (stream.onGetData(chunk))
            benchmark::DoNotOptimize(chunk.samples);
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamDecode)->Unit(benchmark::kMillisecond);

// --- ID3v2 records ----------------------------------------------------------------

// A decoder record of 200 text frames, 50 comments with languages and 5
// pictures of 256 KiB, with the strings the library's functions made.
class BigRecord {
public:
    BigRecord()
    {
        texts_.resize(200);
        comments_.resize(50);
        for (std::size_t i = 0; i < texts_.size(); ++i)
            fill(texts_[i], "TXXX", "", "text frame value number " + std::to_string(i));
        for (std::size_t i = 0; i < comments_.size(); ++i)
            fill(comments_[i], "COMM", i % 2 == 0 ? "eng" : "ger", "a comment of some length, number " + std::to_string(i));
        pictureBytes_.assign(5, std::vector<unsigned char>(256 * 1024, 0x5A));
        pictures_.resize(5);
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            mpg123_picture& picture = pictures_[i];
            picture.type = 3;
            set(picture.mime_type, "image/png");
            set(picture.description, "cover");
            // The picture only borrows its bytes from pictureBytes_, which stays the owner.
            picture.size = pictureBytes_[i].size();
            picture.data = pictureBytes_[i].data();
        }
        record_.version = 4;
        // The record holds bare pointers into the vectors, so these must have their final size by
        // now; a later resize could leave the pointers dangling.
        record_.text = texts_.data();
        record_.texts = texts_.size();
        record_.comment_list = comments_.data();
        record_.comments = comments_.size();
        record_.picture = pictures_.data();
        record_.pictures = pictures_.size();
    }
    // The strings were allocated by libmpg123 and go back through its own function. Picture data
    // is not freed here, since pictureBytes_ releases it.
    ~BigRecord()
    {
        for (mpg123_text& t : texts_) {
            mpg123_free_string(&t.description);
            mpg123_free_string(&t.text);
        }
        for (mpg123_text& t : comments_) {
            mpg123_free_string(&t.description);
            mpg123_free_string(&t.text);
        }
        for (mpg123_picture& p : pictures_) {
            mpg123_free_string(&p.mime_type);
            mpg123_free_string(&p.description);
        }
    }
    // A copy would point into the vectors of its source, and both destructors would free the same
    // strings.
    BigRecord(const BigRecord&) = delete;
    BigRecord& operator=(const BigRecord&) = delete;

    const mpg123_id3v2& record() const { return record_; }

private:
    // A raw Latin-1 frame text: the encoding byte 0, then the text.
    static void set(mpg123_string& value, const std::string& text)
    {
        mpg123_init_string(&value);
        // The zero byte is built by count, because a "\0" literal would be read as an empty C
        // string.
        const std::string raw = std::string(1, '\0') + text;
        mpg123_set_substring(&value, raw.data(), 0, raw.size());
        // mpg123_set_substring counts the terminator it appends. "cover" gives 6 raw bytes and a
        // fill of 7, which is set back to 6 here so that the value ends with its text.
        value.fill = raw.size();
    }
    static void fill(mpg123_text& entry, const char* id, const char* language, const std::string& value)
    {
        // The id is exactly four characters without a terminator, so id must supply at least four.
        std::memcpy(entry.id, id, 4);
        std::memset(entry.lang, 0, 3);
        // The language may have at most three characters. An empty one copies nothing and leaves
        // the three zero bytes.
        std::memcpy(entry.lang, language, std::strlen(language));
        set(entry.description, "description");
        set(entry.text, value);
    }

    std::vector<mpg123_text> texts_;
    std::vector<mpg123_text> comments_;
    std::vector<mpg123_picture> pictures_;
    std::vector<std::vector<unsigned char>> pictureBytes_;
    // Zeroed at the start, so the fields that the constructor does not set are null pointers or
    // zero counts.
    mpg123_id3v2 record_{};
};

void BM_Id3v2FromRecord(benchmark::State& state)
{
    // Built before the loop, so the making of the record is not timed; the copy, its dump and its
    // destruction are.
    const BigRecord big;
    for (auto _ : state) {
        const sfex::mpg123::ID3v2 tag(&big.record());
        benchmark::DoNotOptimize(tag.toAString("\n  ", true));
    }
}
BENCHMARK(BM_Id3v2FromRecord)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes copied into plain strings and byte vectors.
void BM_PlainRecordCopy(benchmark::State& state)
{
    const BigRecord big;
    const mpg123_id3v2& record = big.record();
    // Copies by fill, not up to a terminator: each text begins with a zero byte, and a C string
    // copy would come out empty.
    auto copy = [](const mpg123_string& s) { return std::string(s.p, s.fill); };
    for (auto _ : state) {
        std::vector<std::string> strings;
        // Room for 2 * (200 + 50) + 2 * 5 = 510 strings, so the vector does not grow while the
        // copying is timed.
        strings.reserve(2 * (record.texts + record.comments) + 2 * record.pictures);
        for (std::size_t i = 0; i < record.texts; ++i) {
            strings.push_back(copy(record.text[i].description));
            strings.push_back(copy(record.text[i].text));
        }
        for (std::size_t i = 0; i < record.comments; ++i) {
            strings.push_back(copy(record.comment_list[i].description));
            strings.push_back(copy(record.comment_list[i].text));
        }
        std::vector<std::vector<unsigned char>> pictures;
        for (std::size_t i = 0; i < record.pictures; ++i) {
            strings.push_back(copy(record.picture[i].mime_type));
            strings.push_back(copy(record.picture[i].description));
            // The pointer pair makes a new vector of 262144 bytes for each picture, by far the
            // largest part of the bytes copied.
            pictures.emplace_back(record.picture[i].data, record.picture[i].data + record.picture[i].size);
        }
        benchmark::DoNotOptimize(strings.data());
        benchmark::DoNotOptimize(pictures.data());
    }
}
BENCHMARK(BM_PlainRecordCopy)->Unit(benchmark::kMicrosecond);

} // namespace
