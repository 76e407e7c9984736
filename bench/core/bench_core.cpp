// Cost of the code-generation core: each generator and LinesToText for 10, 1,000 and 100,000
// items, and WritePreviewFile of the 100,000-item page. As the yardstick, a single write() of
// a buffer of the page's size into a file in the same folder is timed in the same run.
//
// Printed after the tables, one line per template:
//   ratio <template> 100000 <x>   (generate + LinesToText + WritePreviewFile) / single write
//   scaling <template> <x>        (generate + LinesToText) at 100,000 items / at 1,000 items
// Every figure is the fastest of several repetitions of wall-clock time, the estimate least
// disturbed by other work on the machine.

#include "generator/menu_generators.h"
#include "generator/page_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

constexpr int kLargeCount = 100000;
constexpr int kRepetitions = 5;
constexpr double kMinTime = 0.05;

MenuItemList MakeItems(int count) {
    std::vector<MenuItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        items.push_back(MenuItem{"Menu entry " + number, "/section/page-" + number + ".html"});
    }
    return MenuItemList(std::move(items));
}

struct Template {
    const char* name;
    std::function<GeneratedCode(const MenuItemList&)> generate;
};

const std::vector<Template>& Templates() {
    static const std::vector<Template> templates = {
        {"horizontal",
         [](const MenuItemList& items) {
             HorizontalMenuSettings settings;
             settings.selectedItem = 2;
             return GenerateHorizontalMenu(items, settings);
         }},
        {"vertical", [](const MenuItemList& items) { return GenerateVerticalMenu(items, {}); }},
        {"combobox",
         [](const MenuItemList& items) {
             ComboBoxMenuSettings settings;
             settings.selectedItem = 2;
             return GenerateComboBoxMenu(items, settings);
         }},
    };
    return templates;
}

const MenuItemList& Items(int count) {
    static std::map<int, MenuItemList> lists;
    auto found = lists.find(count);
    if (found == lists.end()) {
        found = lists.emplace(count, MakeItems(count)).first;
    }
    return found->second;
}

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
                            static_cast<std::int64_t>(LinesToText(code.page).size()));
}

void WritePreview(benchmark::State& state, const Template& t) {
    const GeneratedCode code = t.generate(Items(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(WritePreviewFile(code.page));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(LinesToText(code.page).size()));
}

// One write() of the page's byte count into a fresh file beside the preview file. Only the
// write() itself is timed: creating and truncating the file happen outside the measurement.
void SingleWrite(benchmark::State& state, const Template& t) {
    const std::string bytes = LinesToText(t.generate(Items(static_cast<int>(state.range(0)))).page);
    const std::string path = ExecutableDirectory() + "bench-single-write.bin";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            state.SkipWithError(std::strerror(errno));
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        const auto stop = std::chrono::steady_clock::now();
        ::close(fd);
        if (written != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("short write");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    ::unlink(path.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Shows the usual table and keeps the "min" aggregate of every benchmark, in microseconds.
class Collector : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that the summary lines start a line of their own in logs.
    Collector() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" ||
                run.error_occurred) {
                continue;
            }
            fastest_[run.run_name.function_name + "/" + run.run_name.args] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
        }
    }

    // The sum of the results of keys, or nothing when one of them did not run (a filter).
    std::optional<double> Sum(std::initializer_list<std::string> keys) const {
        double sum = 0;
        for (const std::string& key : keys) {
            const auto found = fastest_.find(key);
            if (found == fastest_.end()) {
                return std::nullopt;
            }
            sum += found->second;
        }
        return sum;
    }

private:
    std::map<std::string, double> fastest_;
};

double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Wall-clock time throughout; the single write times itself and reports through manual time.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b,
                                          bool manualTime = false) {
    b->MinTime(kMinTime)
        ->Repetitions(kRepetitions)
        ->ComputeStatistics("min", Min)
        ->DisplayAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
    return manualTime ? b->UseManualTime() : b->UseRealTime();
}

// One untimed pass of every template at the largest size, so that the heap has grown to its
// working size before the first measurement rather than during it.
void WarmUp() {
    for (const Template& t : Templates()) {
        const GeneratedCode code = t.generate(Items(kLargeCount));
        benchmark::DoNotOptimize(LinesToText(code.page));
        ::unlink(WritePreviewFile(code.page).c_str());
    }
}

void Register() {
    for (const Template& t : Templates()) {
        const std::string name = t.name;
        Configure(benchmark::RegisterBenchmark(("generate/" + name).c_str(), Generate, t))
            ->Arg(10)
            ->Arg(1000)
            ->Arg(kLargeCount);
        Configure(benchmark::RegisterBenchmark(("lines_to_text/" + name).c_str(), ToText, t))
            ->Arg(10)
            ->Arg(1000)
            ->Arg(kLargeCount);
        Configure(
            benchmark::RegisterBenchmark(("write_preview_file/" + name).c_str(), WritePreview, t))
            ->Arg(kLargeCount);
        Configure(benchmark::RegisterBenchmark(("single_write/" + name).c_str(), SingleWrite, t),
                  true)
            ->Arg(kLargeCount);
    }
}

} // namespace
} // namespace larkspan

int main(int argc, char** argv) {
    using larkspan::Collector;
    using larkspan::kLargeCount;
    larkspan::Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    larkspan::WarmUp();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const std::string large = "/" + std::to_string(kLargeCount);
    for (const larkspan::Template& t : larkspan::Templates()) {
        const std::string name = t.name;
        const auto pipeline =
            collector.Sum({"generate/" + name + large, "lines_to_text/" + name + large,
                           "write_preview_file/" + name + large});
        const auto reference = collector.Sum({"single_write/" + name + large});
        if (pipeline && reference) {
            std::printf("ratio %s %d %.2f\n", t.name, kLargeCount, *pipeline / *reference);
        }
    }
    for (const larkspan::Template& t : larkspan::Templates()) {
        const std::string name = t.name;
        const auto small =
            collector.Sum({"generate/" + name + "/1000", "lines_to_text/" + name + "/1000"});
        const auto big =
            collector.Sum({"generate/" + name + large, "lines_to_text/" + name + large});
        if (small && big) {
            std::printf("scaling %s %.1f\n", t.name, *big / *small);
        }
    }
    return 0;
}
