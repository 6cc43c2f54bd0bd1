// Reading a help file grows linearly with its size, also a damaged or foreign one: many
// topics, many links, and brackets that never close. The reported complexity should be
// O(N).
#include <benchmark/benchmark.h>

#include <string>

#include "HelpFile.h"

namespace morvane::bench {
namespace {

// Topic i links to topic topics - i + 1: with 3 topics the links name 3, 2 and 1.
std::string ManyTopics(int topics) {
    std::string text;
    for (int i = 1; i <= topics; ++i) {
        text += "#topic " + std::to_string(i) + " title " + std::to_string(i) + "\nsee [[" +
                std::to_string(topics - i + 1) + "]]\n";
    }
    return text;
}

void BM_ParseTopics(benchmark::State& state) {
    // The text is built before the timed loop, so only the parsing is measured.
    const std::string text = ManyTopics(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseHelpTopics(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseTopics)->RangeMultiplier(2)->Range(10000, 80000)->Complexity();

// The only "]]" stands at the very end, so a splitter that searched for the close anew from each
// "[[" would cross the rest of the text every time and show up as quadratic.
void BM_SplitUnclosedBrackets(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text += "[[";
    }
    text += "]]";
    const std::vector<HelpTopic> topics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitHelpLinks(text, topics));
    }
    state.SetComplexityN(state.range(0));
}
// From 65,536 to 524,288 opening pairs, which is 128 KiB to 1 MiB of text.
BENCHMARK(BM_SplitUnclosedBrackets)->RangeMultiplier(2)->Range(64 << 10, 512 << 10)->Complexity();

// Links and topics grow together, so a lookup that walked the topic list for each link would show
// up as quadratic.
void BM_SplitManyLinks(benchmark::State& state) {
    const std::vector<HelpTopic> topics =
        ParseHelpTopics(ManyTopics(static_cast<int>(state.range(0))));
    std::string text;
    // Counting from 1 matches the topic numbers of ManyTopics, so each link names an existing
    // topic.
    for (std::int64_t i = 1; i <= state.range(0); ++i) {
        text += "[[" + std::to_string(i) + "]] ";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitHelpLinks(text, topics));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitManyLinks)->RangeMultiplier(2)->Range(10000, 80000)->Complexity();

}  // namespace
}  // namespace morvane::bench

BENCHMARK_MAIN();
