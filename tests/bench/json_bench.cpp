// The JSON parser and writer on a generated account reply, beside
// nlohmann::json on the same text when its header is installed (the
// benchmark-only dependency nlohmann-json3-dev).

#include "trellum/json.h"

#include <benchmark/benchmark.h>
#if CORVESSA_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

#include <cstdint>
#include <string>

namespace {

// An account login reply of about `size` bytes: the usual envelope with as
// many characters (each with its 30 actions) as it takes.
std::string generatedReply(std::size_t size)
{
    std::string data;
    for (int id = 0; data.size() < size; ++id) {
        if (id > 0)
            data += ',';
        data += "{\"actions\":[";
        for (int a = 0; a < 30; ++a)
            data += (a ? ",\"" : "\"") + std::string("action ") + std::to_string(a) + "\"";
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

void JsonParseReply(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Trellum::JsonValue value = Trellum::jsonParse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(JsonParseReply)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

void JsonParseAndWriteReply(benchmark::State& state)
{
    const std::string text = generatedReply(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string written = Trellum::jsonStringify(Trellum::jsonParse(text));
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(JsonParseAndWriteReply)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

#if CORVESSA_HAVE_NLOHMANN_JSON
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(JsonPrettifyText)->Arg(200 << 10)->Arg(400 << 10)->Unit(benchmark::kMillisecond);

void JsonStringifyReply(benchmark::State& state)
{
    const Trellum::JsonValue value = Trellum::jsonParse(generatedReply(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string text = Trellum::jsonStringify(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(JsonStringifyReply)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
