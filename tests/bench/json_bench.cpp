// The JSON parser and writer on a generated account reply, beside
// nlohmann::json on the same text when its header is installed (the
// benchmark-only dependency nlohmann-json3-dev).
//
// The number-rich and deep-nesting rows run each parse after a parse of
// another document (the account reply) in the same process, as a client
// does, so a heap that gave its memory back between parses shows; they report
// the bytes allocated per document byte (alloc/B) and the most bytes held
// during the parse per document byte (peak/B, the held bytes before it
// subtracted).

#include "trellum/json.h"

#include "counting_new.h"

#include <benchmark/benchmark.h>
#if CORVESSA_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// An account login reply of about `size` bytes: the usual envelope with as
// many characters (each with its 30 actions) as it takes.
std::string generatedReply(std::size_t size)
{
    std::string data;
    // The size is checked before each character is added, so data ends at or just past size, by
    // less than one character and its comma. The envelope comes on top, and a size of 0 gives an
    // empty array.
    for (int id = 0; data.size() < size; ++id) {
        if (id > 0)
            data += ',';
        data += "{\"actions\":[";
        for (int a = 0; a < 30; ++a)
            data += (a ? ",\"" : "\"") + std::string("action ") + std::to_string(a) + "\"";
        // The slash is written as an escape, so the parser has to decode a string in each
        // character. For id 2 the password is pw-\/15838 in the text and server_id is 2.
        data += "],\"character\":\"Pilot " + std::to_string(id) + "\",\"id\":" + std::to_string(1000 + id) +
                ",\"password\":\"pw-\\/" + std::to_string(id * 7919) + "\",\"server_id\":" +
                std::to_string(id % 3) + "}";
    }
    return "{\"endpoint\":\"\\/api\\/v1\\/client\\/auth\\/login\",\"error\":\"\",\"payload\":{"
           "\"account\":{\"account\":\"pilot\",\"email\":\"pilot@example.invalid\",\"id\":1,\"registered\":1},"
           "\"characters\":{\"count\":1,\"data\":[" +
           data +
           "]},\"servers\":{\"count\":1,\"data\":[{\"address\":\"game.example.invalid\",\"id\":1,\"name\":\"Test\","
           "\"port\":5120}]}},\"runtime\":0.01,\"status\":200,\"version\":1}";
}

// Times the parse together with freeing the tree, since value goes out of scope inside the loop.
// The text is built once, before timing starts.
void JsonParseReply(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Trellum::JsonValue value = Trellum::jsonParse(text);
        benchmark::DoNotOptimize(value);
    }
    // Uses the real text length rather than the requested size, because generatedReply goes past
    // it. Both factors are widened to 64 bits before they are multiplied.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
// The second run doubles the text, so a parser with linear cost takes about twice the time at the
// same bytes per second.
BENCHMARK(JsonParseReply)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

void JsonParseAndWriteReply(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The parsed tree is a temporary that lives until the end of this statement, so its
        // destruction is timed too.
        std::string written = Trellum::jsonStringify(Trellum::jsonParse(text));
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(JsonParseAndWriteReply)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

#if CORVESSA_HAVE_NLOHMANN_JSON
// Takes the same generated text and the same size as JsonParseReply, so the two rows can be
// compared directly. Keep the arguments in step.
void NlohmannParseReply(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(NlohmannParseReply)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void NlohmannParseAndWriteReply(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // With no argument, dump writes compact text without indentation.
        std::string written = nlohmann::json::parse(text).dump();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(NlohmannParseAndWriteReply)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
#endif

void JsonPrettifyText(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string pretty = Trellum::jsonPrettify(text, "\t", "\r\n");
        benchmark::DoNotOptimize(pretty);
    }
    // Counts the input bytes only; the indentation and line ends that are added do not raise the
    // rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(JsonPrettifyText)->Arg(200 << 10)->Arg(400 << 10)->Unit(benchmark::kMillisecond);

void JsonStringifyReply(benchmark::State& state)
{
    // Parsed once outside the loop, so the iterations time only the writing and the freeing of the
    // written string. No byte rate is set for this row.
    const Trellum::JsonValue value = Trellum::jsonParse(generatedReply(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string text = Trellum::jsonStringify(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(JsonStringifyReply)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// About 1 MB of 12,000 small objects, each with an integer, a 16-digit
// decimal, a short array of strings, true and null.
const std::string& numberRichText()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid and every later call shares the same text.
    static const std::string text = [] {
        std::string data = "{\"count\":12000,\"rows\":[";
        for (int i = 0; i < 12000; ++i) {
            if (i > 0)
                data += ',';
            const long long whole = (i * 7919LL) % 100000;
            // The long long factors matter: for the last row the product is near 10^13, far beyond
            // 32 bits. For i = 1, whole is 7919 and fraction is 829348951.
            const long long fraction = (i * 104729LL * 7919LL) % 100000000000LL;
            char decimal[40];
            // The fraction is padded to 11 digits, so i = 1 gives 7919.00829348951. The whole part
            // is not padded, as JSON allows no leading zeros. The longest result is 17 characters,
            // well inside the buffer.
            std::snprintf(decimal, sizeof decimal, "%lld.%011lld", whole, fraction);
            data += "{\"id\":" + std::to_string(100000 + i) + ",\"price\":" + decimal +
                    ",\"tags\":[\"cargo\",\"tier" + std::to_string(i % 7) + "\",\"dock\"],\"ok\":true,\"note\":null}";
        }
        return data + "]}";
    }();
    return text;
}

// About 1 MB of 600 chains, each 400 levels deep: objects and arrays in turn,
// a number at the bottom.
const std::string& deepText()
{
    static const std::string text = [] {
        std::string chain;
        // Each pass opens an object and an array, so 200 passes give 400 levels. The closing loop
        // must run equally often, in the reverse bracket order, or the text is not valid JSON.
        for (int level = 0; level < 200; ++level)
            chain += "{\"d\":[";
        chain += "7";
        for (int level = 0; level < 200; ++level)
            chain += "]}";
        std::string data = "[";
        // A chain is 200 * 6 + 1 + 200 * 2 = 1601 bytes; 600 of them with commas and the outer
        // brackets make 961,201 bytes. The outer array adds one more level.
        for (int i = 0; i < 600; ++i)
            data += (i > 0 ? "," : "") + chain;
        return data + "]";
    }();
    return text;
}

const std::string& otherText()
{
    // First built inside the untimed part of afterOtherParse, so its cost does not reach a result.
    static const std::string text = generatedReply(1 << 20);
    return text;
}

// Runs run(text) once per iteration, timed, each after an untimed parse of
// the other document by parseOther; the allocation counters cover the timed
// part only.
template <typename ParseOther, typename Run>
void afterOtherParse(benchmark::State& state, const std::string& text, ParseOther parseOther, Run run)
{
    long long bytes = 0;
    long long peak = 0;
    benchsupport::trackHeld = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Must come before the counters are read, so that its allocations stay out of this
        // iteration's figures. The parseOther functions free their tree before they return.
        parseOther(otherText());
        const long long bytesBefore = benchsupport::heapBytes.load();
        const long long heldBefore = benchsupport::heapHeld.load();
        // The peak is reset for each iteration, after the other document's parse, so that an
        // earlier high mark is not counted again.
        benchsupport::resetHeapPeak();
        state.ResumeTiming();
        run(text);
        state.PauseTiming();
        bytes += benchsupport::heapBytes.load() - bytesBefore;
        // run has already freed its results here, so the held bytes alone would no longer show
        // them; the peak does. With 5 MB held before and a peak of 12 MB, 7 MB is added.
        peak += benchsupport::heapPeak.load() - heldBefore;
        // The timer has to be running again before the next iteration pauses it.
        state.ResumeTiming();
    }
    // Gives the mean per iteration and document byte: 6,000,000 bytes over 2 iterations of a
    // 1,000,000-byte text is 3.0. Called after the loop, when the iteration count is final; the
    // casts prevent integer division.
    const auto perByte = [&state, &text](long long total) {
        return static_cast<double>(total) / static_cast<double>(state.iterations()) / static_cast<double>(text.size());
    };
    benchsupport::trackHeld = false;
    state.counters["alloc/B"] = perByte(bytes);
    state.counters["peak/B"] = perByte(peak);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void ownParseOther(const std::string& text)
{
    Trellum::JsonValue value = Trellum::jsonParse(text);
    benchmark::DoNotOptimize(value);
}

void ownParse(const std::string& text)
{
    Trellum::JsonValue value = Trellum::jsonParse(text);
    benchmark::DoNotOptimize(value);
}

void ownParseAndWrite(const std::string& text)
{
    // The tree is still alive while the text is written, so the peak covers both together.
    std::string written = Trellum::jsonStringify(Trellum::jsonParse(text));
    benchmark::DoNotOptimize(written);
}

// The text is built while the arguments are evaluated, before the timed loop begins.
void JsonParseNumbers(benchmark::State& state) { afterOtherParse(state, numberRichText(), ownParseOther, ownParse); }
BENCHMARK(JsonParseNumbers)->Unit(benchmark::kMillisecond);

void JsonParseAndWriteNumbers(benchmark::State& state)
{
    afterOtherParse(state, numberRichText(), ownParseOther, ownParseAndWrite);
}
BENCHMARK(JsonParseAndWriteNumbers)->Unit(benchmark::kMillisecond);

void JsonParseDeep(benchmark::State& state) { afterOtherParse(state, deepText(), ownParseOther, ownParse); }
BENCHMARK(JsonParseDeep)->Unit(benchmark::kMillisecond);

void JsonParseAndWriteDeep(benchmark::State& state)
{
    afterOtherParse(state, deepText(), ownParseOther, ownParseAndWrite);
}
BENCHMARK(JsonParseAndWriteDeep)->Unit(benchmark::kMillisecond);

#if CORVESSA_HAVE_NLOHMANN_JSON
// The other document is parsed with the same library as the timed run, so each library meets the
// heap as its own earlier parse left it.
void nlohmannParseOther(const std::string& text)
{
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
}

void nlohmannParse(const std::string& text)
{
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
}

void nlohmannParseAndWrite(const std::string& text)
{
    std::string written = nlohmann::json::parse(text).dump();
    benchmark::DoNotOptimize(written);
}

// Same text and same harness as JsonParseNumbers; only the two parse functions differ.
void NlohmannParseNumbers(benchmark::State& state)
{
    afterOtherParse(state, numberRichText(), nlohmannParseOther, nlohmannParse);
}
BENCHMARK(NlohmannParseNumbers)->Unit(benchmark::kMillisecond);

void NlohmannParseAndWriteNumbers(benchmark::State& state)
{
    afterOtherParse(state, numberRichText(), nlohmannParseOther, nlohmannParseAndWrite);
}
BENCHMARK(NlohmannParseAndWriteNumbers)->Unit(benchmark::kMillisecond);

void NlohmannParseDeep(benchmark::State& state) { afterOtherParse(state, deepText(), nlohmannParseOther, nlohmannParse); }
BENCHMARK(NlohmannParseDeep)->Unit(benchmark::kMillisecond);

void NlohmannParseAndWriteDeep(benchmark::State& state)
{
    afterOtherParse(state, deepText(), nlohmannParseOther, nlohmannParseAndWrite);
}
BENCHMARK(NlohmannParseAndWriteDeep)->Unit(benchmark::kMillisecond);
#endif

} // namespace
