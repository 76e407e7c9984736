// Cost of the code-generation core, in one run.
//
// First the Google Benchmark tables: each stage on its own, per template, for 1,000, 100,000
// and 1,000,000 items: generate, lines_to_text (an owned copy of the page, for the callers that
// need one) and write_page (the page file written from the page's own text).
//
// Then a summary from interleaved rounds. In each round every measured thing runs once, right
// next to what it is compared with and in alternating order, so that both sides sample the
// same load on the machine. A ratio is printed twice: fastest / fastest and median / median,
// each over the same rounds (a ratio of two single runs would carry the noise of both):
//   ratio core-<template> <n> <min> <median>
//       generate + text + page file, as a rebuild does them, / the same bytes written by the
//       same whole-or-nothing writer from a warm, already built buffer
//   ratio core-scaling-<template>-<stage> 1000000 <min> <median>
//       the stage's time (generate, text, write) at 1,000,000 items / at 100,000 items
//   ratio peak-bytes-<template> 1000000 <min> <median>
//       the most memory the pipeline holds at once beyond what was held before it, starting
//       with nothing cached (counted at operator new) / the page's size
// The core and scaling ratios are printed once more as "cpu-ratio" lines, from the CPU time of
// the measuring thread (user and system) over the same runs: on a machine shared with other
// work, wall-clock medians mostly measure the waits for a CPU.
// For information, never a reference: the times behind the core ratios and three floors for
// the same bytes (one memcpy into a warm buffer, one write() into an open file, and the same
// write followed by fsync), each as
//   time <what> <n> <min ms> <median ms>

#include "allocation_counter.h"
#include "files/preview_file_location.h"
#include "files/whole_file_writer.h"
#include "generator/template_registry.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

constexpr int kSmallCount = 100000;
constexpr int kLargeCount = 1000000;
constexpr std::array kCounts = {kSmallCount, kLargeCount};
constexpr int kRounds = 15;
constexpr int kPeakRounds = 3;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start, Clock::time_point stop) {
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

// A moment by the wall clock and by the CPU time of the calling thread (user and system).
struct Instant {
    Clock::time_point wall;
    double cpu; // milliseconds
};

Instant Now() {
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {Clock::now(),
            static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6};
}

// The time between two instants, in milliseconds.
struct Span {
    double wall;
    double cpu;
};

Span Between(const Instant& start, const Instant& stop) {
    return {Milliseconds(start.wall, stop.wall), stop.cpu - start.cpu};
}

MenuItemList MakeItems(int count) {
    std::vector<MenuItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        items.push_back(MenuItem{"Menu entry " + number, "/section/page-" + number + ".html"});
    }
    return MenuItemList(std::move(items));
}

const MenuItemList& Items(int count) {
    static std::map<int, MenuItemList> lists;
    auto found = lists.find(count);
    if (found == lists.end()) {
        found = lists.emplace(count, MakeItems(count)).first;
    }
    return found->second;
}

struct Template {
    std::string name;
    std::function<GeneratedCode(const MenuItemList&)> generate;
};

// Every template of the registry, with the second item selected where a template marks one;
// nothing else in this file names a template, so new ones are measured without a change here.
const std::vector<Template>& Templates() {
    static const std::vector<Template> templates = [] {
        std::vector<Template> all;
        for (const MenuTemplate& menuTemplate : larkspan::Templates()) {
            FieldValues values = menuTemplate.defaults();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (menuTemplate.fields()[i].kind == FieldKind::kSelectedItem) {
                    values[i] = "2";
                }
            }
            all.push_back({menuTemplate.id(), [&menuTemplate, values](const MenuItemList& items) {
                               return menuTemplate.generate(items, values);
                           }});
        }
        return all;
    }();
    return templates;
}

// The product's whole-or-nothing writer, as a rebuild uses it for the page file. The pipeline
// and its reference both write through here, so creating, closing and renaming the temporary
// file count on both sides.
void WritePage(const std::string& path, std::string_view bytes) {
    WriteFileAtomically(path, bytes);
}

// One page file per item count, so that each write replaces a file of its own size, whatever
// ran before it: replacing a file also frees the old one, which costs in proportion to its
// size.
std::string PagePath(std::int64_t count) {
    return ExecutableDirectory() + "bench-page-" + std::to_string(count) + ".html";
}

// --- Google Benchmark tables ---------------------------------------------------------------

void Generate(benchmark::State& state, const Template& t) {
    const MenuItemList& items = Items(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GeneratedCode code = t.generate(items);
        benchmark::DoNotOptimize(code);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ToText(benchmark::State& state, const Template& t) {
    const GeneratedCode code = t.generate(Items(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::string text = LinesToText(code.page);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(code.page.text().size()));
}

void Write(benchmark::State& state, const Template& t) {
    const GeneratedCode code = t.generate(Items(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        WritePage(PagePath(state.range(0)), code.page.text());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(code.page.text().size()));
}

void RegisterTables() {
    using Function = void (*)(benchmark::State&, const Template&);
    const std::vector<std::pair<std::string, Function>> stages = {
        {"generate", Generate}, {"lines_to_text", ToText}, {"write_page", Write}};
    for (const Template& t : Templates()) {
        for (const auto& [stage, function] : stages) {
            benchmark::RegisterBenchmark((stage + "/" + t.name).c_str(), function, t)
                ->Arg(1000)
                ->Arg(kSmallCount)
                ->Arg(kLargeCount)
                ->MinTime(0.1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

// --- Interleaved rounds --------------------------------------------------------------------

struct Summary {
    double min;
    double median;
};

Summary Summarize(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median};
}

// Times of one pass of the pipeline.
struct PipelineTimes {
    Span generate;
    Span text;
    Span write;
    Span total;
};

PipelineTimes RunPipeline(const Template& t, int count) {
    const MenuItemList& items = Items(count);
    const std::string path = PagePath(count);
    const Instant start = Now();
    const GeneratedCode code = t.generate(items);
    const Instant generated = Now();
    const std::string_view text = code.page.text();
    benchmark::DoNotOptimize(text);
    const Instant texted = Now();
    WritePage(path, text);
    const Instant written = Now();
    return {Between(start, generated), Between(generated, texted), Between(texted, written),
            Between(start, written)};
}

Span RunReference(std::string_view bytes, int count) {
    const std::string path = PagePath(count);
    const Instant start = Now();
    WritePage(path, bytes);
    return Between(start, Now());
}

// Writes all of bytes to fd, resuming after partial writes; throws on an error.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "write");
        }
        bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
    }
}

// One write() of bytes into an open, empty file; with sync, followed by fsync. Opening,
// truncating and closing are not timed.
std::string FloorPath(int count) {
    return ExecutableDirectory() + "bench-floor-" + std::to_string(count) + ".bin";
}

double RunWriteFloor(std::string_view bytes, int count, bool sync) {
    const std::string path = FloorPath(count);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), path);
    }
    const Clock::time_point start = Clock::now();
    WriteAll(fd, bytes);
    if (sync && ::fsync(fd) != 0) {
        throw std::system_error(errno, std::generic_category(), "fsync");
    }
    const double time = Milliseconds(start, Clock::now());
    ::close(fd);
    return time;
}

double RunMemcpyFloor(std::string& target, std::string_view bytes) {
    const Clock::time_point start = Clock::now();
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
    return Milliseconds(start, Clock::now());
}

// The most memory one pipeline pass holds beyond what was held before it, over the page's
// size. It runs on a thread of its own, whose cache of freed buffers starts empty and is
// freed when the thread ends: the buffers the pass reuses in steady state count in full.
double PeakBytesRatio(const Template& t, int count) {
    double ratio = 0;
    std::thread([&] {
        const std::int64_t before = bench::LiveBytes();
        bench::ResetPeakBytes();
        std::size_t pageBytes = 0;
        {
            const GeneratedCode code = t.generate(Items(count));
            const std::string_view text = code.page.text();
            WritePage(PagePath(count), text);
            pageBytes = text.size();
        }
        ratio = static_cast<double>(bench::PeakBytes() - before) / static_cast<double>(pageBytes);
    }).join();
    return ratio;
}

void PrintRatio(const std::string& label, const std::string& name, int count, Summary top,
                Summary bottom) {
    std::printf("%s %s %d %.2f %.2f\n", label.c_str(), name.c_str(), count, top.min / bottom.min,
                top.median / bottom.median);
}

void PrintTime(const std::string& name, int count, const std::vector<double>& values) {
    const Summary s = Summarize(values);
    std::printf("time %s %d %.2f %.2f\n", name.c_str(), count, s.min, s.median);
}

void RunRounds() {
    const std::vector<Template>& templates = Templates();
    // Key: what / template / count.
    std::map<std::string, std::vector<double>> samples;
    const auto key = [](const std::string& what, const std::string& name, int count) {
        return what + "/" + name + "/" + std::to_string(count);
    };

    // The reference bytes, built once and read through once, so that they are in memory.
    std::map<std::string, std::string> references;
    for (const Template& t : templates) {
        for (int count : kCounts) {
            references[key("page", t.name, count)] = LinesToText(t.generate(Items(count)).page);
        }
    }
    std::map<int, std::string> copyTargets;
    for (int count : kCounts) {
        copyTargets[count] = references[key("page", templates.front().name, count)];
    }

    for (int round = 0; round < kRounds; ++round) {
        const bool pipelineFirst = round % 2 == 0;
        for (const Template& t : templates) {
            for (int count : kCounts) {
                const std::string& reference = references[key("page", t.name, count)];
                PipelineTimes pipeline{};
                Span written{};
                if (pipelineFirst) {
                    pipeline = RunPipeline(t, count);
                    written = RunReference(reference, count);
                } else {
                    written = RunReference(reference, count);
                    pipeline = RunPipeline(t, count);
                }
                const std::pair<const char*, Span> spans[] = {{"total", pipeline.total},
                                                              {"generate", pipeline.generate},
                                                              {"text", pipeline.text},
                                                              {"write", pipeline.write},
                                                              {"reference", written}};
                for (const auto& [what, span] : spans) {
                    samples[key(what, t.name, count)].push_back(span.wall);
                    samples[key(std::string("cpu-") + what, t.name, count)].push_back(span.cpu);
                }
            }
        }
        for (int count : kCounts) {
            const std::string_view bytes = references[key("page", templates.front().name, count)];
            const bool syncFirst = round % 2 == 1;
            samples[key("memcpy", "", count)].push_back(RunMemcpyFloor(copyTargets[count], bytes));
            if (syncFirst) {
                samples[key("write-fsync", "", count)].push_back(RunWriteFloor(bytes, count, true));
            }
            samples[key("write", "", count)].push_back(RunWriteFloor(bytes, count, false));
            if (!syncFirst) {
                samples[key("write-fsync", "", count)].push_back(RunWriteFloor(bytes, count, true));
            }
        }
    }
    for (int count : kCounts) {
        ::unlink(FloorPath(count).c_str());
    }

    std::printf("\n");
    // The same ratios by the CPU time of this thread, as "cpu-ratio" lines: on a machine busy
    // with other work they show what the code costs, without the waits for a CPU.
    for (const char* clock : {"", "cpu-"}) {
        const std::string label = std::string(clock) + "ratio";
        const std::string c = clock;
        for (const Template& t : templates) {
            for (int count : kCounts) {
                PrintRatio(label, "core-" + t.name, count,
                           Summarize(samples[key(c + "total", t.name, count)]),
                           Summarize(samples[key(c + "reference", t.name, count)]));
            }
        }
        for (const Template& t : templates) {
            for (const char* stage : {"generate", "text", "write"}) {
                PrintRatio(label, "core-scaling-" + t.name + "-" + stage, kLargeCount,
                           Summarize(samples[key(c + stage, t.name, kLargeCount)]),
                           Summarize(samples[key(c + stage, t.name, kSmallCount)]));
            }
        }
    }
    for (const Template& t : templates) {
        std::vector<double> peaks;
        for (int round = 0; round < kPeakRounds; ++round) {
            peaks.push_back(PeakBytesRatio(t, kLargeCount));
        }
        PrintRatio("ratio", "peak-bytes-" + t.name, kLargeCount, Summarize(peaks), {1, 1});
    }
    for (const Template& t : templates) {
        for (int count : kCounts) {
            const std::pair<const char*, const char*> shown[] = {{"total", "core"},
                                                                 {"generate", "generate"},
                                                                 {"write", "write"},
                                                                 {"reference", "reference"}};
            for (const auto& [what, label] : shown) {
                PrintTime(std::string(label) + "-" + t.name, count,
                          samples[key(what, t.name, count)]);
            }
        }
    }
    for (int count : kCounts) {
        for (const char* floor : {"memcpy", "write", "write-fsync"}) {
            PrintTime(std::string("floor-") + floor, count, samples[key(floor, "", count)]);
        }
    }
}

// One untimed pass of every template at every size, so that the heap and the page file have
// grown to their working size before the first measurement rather than during it.
void WarmUp() {
    for (const Template& t : Templates()) {
        for (int count : {1000, kSmallCount, kLargeCount}) {
            RunPipeline(t, count);
        }
    }
}

} // namespace
} // namespace larkspan

int main(int argc, char** argv) {
    larkspan::RegisterTables();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    larkspan::WarmUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    larkspan::RunRounds();
    for (int count : {1000, larkspan::kSmallCount, larkspan::kLargeCount}) {
        ::unlink(larkspan::PagePath(count).c_str());
    }
    return 0;
}
