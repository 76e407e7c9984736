// Cost of project files: ParseProject and ProjectToJson for 1,000, 100,000 and 1,000,000 items,
// beside the horizontal generator for the same items.
//
// Printed after the tables:
//   ratio project-parse 100000 <min> <median>   ParseProject / horizontal generate, 100,000
//                                               items, over interleaved rounds
//   ratio json-events 100000 <min> <median>     the project files' JsonEventParser over the
//                                               same text with a handler that keeps nothing
//                                               (the floor for ParseProject) / horizontal
//                                               generate
//   ratio json-accept 100000 <min> <median>     nlohmann::json::accept of the same text (a
//                                               general-purpose parser with no handler, for
//                                               scale) / horizontal generate
//   seconds project-parse 1000000 <x>          the fastest ParseProject of 1,000,000 items
//   ratio cli 1000000 <min> <median>            larkspan-gen run as a child process on a
//                                               project file of 1,000,000 items, writing the
//                                               page with --output / the core pipeline alone
//                                               (generate, text and the same whole-or-nothing
//                                               writer) for the same items, over interleaved
//                                               rounds in alternating order
//   cpu-ratio cli 1000000 <min> <median>        the same by CPU time: the child's user and
//                                               system time / the measuring thread's, which
//                                               leaves out waits for a CPU on a busy machine
//   time cli 1000000 <min ms> <median ms>       the times behind that ratio, for information
//   time cli-core 1000000 <min ms> <median ms>
// Parsing and generating alternate within each round, so that a slower or faster spell of the
// machine weighs on both sides of the same ratio.

#include "files/whole_file_writer.h"
#include "generator/template_registry.h"
#include "project/json_event_parser.h"
#include "project/project_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace larkspan {
namespace {

constexpr int kRatioCount = 100000;
constexpr int kLargestCount = 1000000;
constexpr int kRatioRounds = 15;
// Each command-line round reads and writes tens of megabytes: the fewest rounds that still give
// a fair median.
constexpr int kCliRounds = 15;

Project MakeProject(int count) {
    std::vector<MenuItem> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        items.push_back(MenuItem{"Menu entry " + number, "/section/page-" + number + ".html"});
    }
    Project project = DefaultProject();
    project.items = MenuItemList(std::move(items));
    return project;
}

const Project& ProjectOf(int count) {
    static std::map<int, Project> projects;
    auto found = projects.find(count);
    if (found == projects.end()) {
        found = projects.emplace(count, MakeProject(count)).first;
    }
    return found->second;
}

const std::string& JsonOf(int count) {
    static std::map<int, std::string> texts;
    auto found = texts.find(count);
    if (found == texts.end()) {
        found = texts.emplace(count, ProjectToJson(ProjectOf(count))).first;
    }
    return found->second;
}

const MenuTemplate& Horizontal() {
    return *FindTemplate("horizontal");
}

void Parse(benchmark::State& state) {
    const std::string& json = JsonOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Project project = ParseProject(json, "bench.json");
        benchmark::DoNotOptimize(project);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}

void Accept(benchmark::State& state) {
    const std::string& json = JsonOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::accept(json));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}

void Write(benchmark::State& state) {
    const Project& project = ProjectOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string json = ProjectToJson(project);
        benchmark::DoNotOptimize(json);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Generate(benchmark::State& state) {
    const Project& project = ProjectOf(static_cast<int>(state.range(0)));
    const FieldValues values = SettingsFor(project, Horizontal());
    for (auto _ : state) {
        GeneratedCode code = Horizontal().generate(project.items, values);
        benchmark::DoNotOptimize(code);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Keeps the "min" aggregate of every benchmark, in seconds, beside the usual table.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" &&
                !run.error_occurred) {
                fastest_[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    const std::map<std::string, double>& fastest() const { return fastest_; }

private:
    std::map<std::string, double> fastest_;
};

void Register() {
    const std::vector<std::pair<const char*, void (*)(benchmark::State&)>> benchmarks{
        {"parse", Parse},
        {"json_accept", Accept},
        {"write", Write},
        {"generate/horizontal", Generate}};
    for (const auto& [name, function] : benchmarks) {
        auto* b = benchmark::RegisterBenchmark(name, function);
        b->Arg(1000)->Arg(kRatioCount)->MinTime(0.05)->Repetitions(5);
        b->ComputeStatistics("min", Min)->DisplayAggregatesOnly()->UseRealTime();
        b->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("parse", Parse)
        ->Arg(kLargestCount)
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics("min", Min)
        ->DisplayAggregatesOnly()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

double SecondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the events of JsonEventParser and keeps nothing.
class EventSink {
public:
    void Null(std::size_t) {}
    void Boolean(std::size_t, bool) {}
    void Number(std::size_t, std::size_t, JsonNumberKind, std::int64_t) {}
    void String(std::size_t, std::string_view) {}
    void Key(std::size_t, std::string_view) {}
    void StartObject(std::size_t) {}
    void EndObject(std::size_t) {}
    void StartArray(std::size_t) {}
    void EndArray(std::size_t) {}
    [[noreturn]] void SyntaxError(std::size_t, const std::string& message) {
        throw std::runtime_error(message);
    }
    [[noreturn]] void NumberOutOfRange(std::size_t, std::size_t) {
        throw std::runtime_error("number out of range");
    }
};

struct Ratios {
    std::vector<double> parse;  // ParseProject / generate, sorted
    std::vector<double> events; // JsonEventParser alone / generate, sorted
    std::vector<double> accept; // nlohmann::json::accept / generate, sorted
};

// Times for kRatioCount items, each round timing all four in turn.
Ratios RatiosToGenerate() {
    const std::string& json = JsonOf(kRatioCount);
    const Project& project = ProjectOf(kRatioCount);
    const FieldValues values = SettingsFor(project, Horizontal());
    Ratios ratios;
    for (int round = 0; round < kRatioRounds; ++round) {
        const double parse = SecondsOf([&] {
            Project parsed = ParseProject(json, "bench.json");
            benchmark::DoNotOptimize(parsed);
        });
        const double events = SecondsOf([&] {
            EventSink sink;
            benchmark::DoNotOptimize(JsonEventParser(json, sink).Parse());
        });
        const double accept =
            SecondsOf([&] { benchmark::DoNotOptimize(nlohmann::json::accept(json)); });
        const double generate = SecondsOf([&] {
            GeneratedCode code = Horizontal().generate(project.items, values);
            benchmark::DoNotOptimize(code);
        });
        ratios.parse.push_back(parse / generate);
        ratios.events.push_back(events / generate);
        ratios.accept.push_back(accept / generate);
    }
    std::sort(ratios.parse.begin(), ratios.parse.end());
    std::sort(ratios.events.begin(), ratios.events.end());
    std::sort(ratios.accept.begin(), ratios.accept.end());
    return ratios;
}

void PrintRatio(const char* name, const std::vector<double>& sorted) {
    std::printf("ratio %s %d %.2f %.2f\n", name, kRatioCount, sorted.front(),
                sorted[sorted.size() / 2]);
}

// --- larkspan-gen end to end -----------------------------------------------------------------

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A folder of its own under the system's temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/larkspan-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern + "/";
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        for (const std::string& file : files_) {
            ::unlink((path_ + file).c_str());
        }
        ::rmdir(path_.c_str());
    }

    // The path of a file in the folder, removed with it.
    std::string File(const std::string& name) {
        files_.push_back(name);
        return path_ + name;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

Project CliProject() {
    std::vector<MenuItem> items;
    items.reserve(static_cast<std::size_t>(kLargestCount));
    for (int i = 0; i < kLargestCount; ++i) {
        const std::string number = std::to_string(i + 1);
        items.push_back(MenuItem{"Menu entry " + number, "/page/" + number + ".html"});
    }
    Project project = DefaultProject();
    project.items = MenuItemList(std::move(items));
    project.templateId = "horizontal";
    return project;
}

// What a child process used, by wait4.
struct ChildUsage {
    double cpuSeconds = 0; // user and system
};

// larkspan-gen --project <project> --output <page>, as a child process; refuses a failed run.
ChildUsage RunCli(const std::string& project, const std::string& page) {
    std::string program = LARKSPAN_GEN_PATH;
    std::string projectFlag = "--project";
    std::string outputFlag = "--output";
    std::string projectPath = project;
    std::string pagePath = page;
    char* argv[] = {program.data(),    projectFlag.data(), projectPath.data(),
                    outputFlag.data(), pagePath.data(),    nullptr};
    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
        error != 0) {
        throw std::system_error(error, std::generic_category(), program);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "wait4");
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " failed on " + project);
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// CPU time of the calling thread, seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The same page built from items already in memory and written by the same writer.
void RunCore(const Project& project, const std::string& page) {
    const GeneratedCode code =
        Horizontal().generate(project.items, SettingsFor(project, Horizontal()));
    WriteFileAtomically(page, code.page.text());
}

void PrintCliRatio() {
    TempFolder folder;
    const std::string projectPath = folder.File("project.json");
    const std::string cliPage = folder.File("cli.html");
    const std::string corePage = folder.File("core.html");
    const Project project = CliProject();
    WriteFileAtomically(projectPath, ProjectToJson(project));
    // Both pages exist before the first timed run, so every run replaces a file of its size.
    RunCli(projectPath, cliPage);
    RunCore(project, corePage);

    std::vector<double> cli;
    std::vector<double> core;
    std::vector<double> cliCpu;
    std::vector<double> coreCpu;
    for (int round = 0; round < kCliRounds; ++round) {
        const auto runCli = [&] {
            ChildUsage usage;
            cli.push_back(SecondsOf([&] { usage = RunCli(projectPath, cliPage); }));
            cliCpu.push_back(usage.cpuSeconds);
        };
        const auto runCore = [&] {
            const double cpuBefore = ThreadCpuSeconds();
            core.push_back(SecondsOf([&] { RunCore(project, corePage); }));
            coreCpu.push_back(ThreadCpuSeconds() - cpuBefore);
        };
        if (round % 2 == 0) {
            runCli();
            runCore();
        } else {
            runCore();
            runCli();
        }
    }
    std::printf("ratio cli %d %.2f %.2f\n", kLargestCount,
                *std::min_element(cli.begin(), cli.end()) /
                    *std::min_element(core.begin(), core.end()),
                Median(cli) / Median(core));
    std::printf("cpu-ratio cli %d %.2f %.2f\n", kLargestCount,
                *std::min_element(cliCpu.begin(), cliCpu.end()) /
                    *std::min_element(coreCpu.begin(), coreCpu.end()),
                Median(cliCpu) / Median(coreCpu));
    std::printf("time cli %d %.1f %.1f\n", kLargestCount,
                *std::min_element(cli.begin(), cli.end()) * 1e3, Median(cli) * 1e3);
    std::printf("time cli-core %d %.1f %.1f\n", kLargestCount,
                *std::min_element(core.begin(), core.end()) * 1e3, Median(core) * 1e3);
}

} // namespace
} // namespace larkspan

int main(int argc, char** argv) {
    larkspan::Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    larkspan::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto ratios = larkspan::RatiosToGenerate();
    larkspan::PrintRatio("project-parse", ratios.parse);
    larkspan::PrintRatio("json-events", ratios.events);
    larkspan::PrintRatio("json-accept", ratios.accept);
    const auto largest =
        collector.fastest().find("parse/" + std::to_string(larkspan::kLargestCount));
    if (largest != collector.fastest().end()) {
        std::printf("seconds project-parse %d %.3f\n", larkspan::kLargestCount, largest->second);
    }
    larkspan::PrintCliRatio();
    return 0;
}
