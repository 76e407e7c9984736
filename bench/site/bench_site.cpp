// larkspan-bench-site: injecting a menu into a site's pages against the file work alone.
//
//   ratio inject 1000 <min> <median>   PlanInjection + WriteInjection over 1,000 pages of 20 KB
//                                      with two menus each, a header and a footer (each page's
//                                      menus changed, so every page is written) ÷
//                                      reading the same 1,000 files and writing each back with
//                                      the same whole-or-nothing writer; interleaved rounds
//   cpu-ratio inject 1000 <min> <median>   the same by this thread's CPU time
//   time inject 1000 <min ms> <median ms>, time files 1000 <min ms> <median ms>, for information
//
// In each round both run once, in alternating order, so that whatever else the machine does
// weighs on both sides of the same ratio.

#include "files/whole_file_writer.h"
#include "generator/template_registry.h"
#include "site/site_injection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;

constexpr int kPageCount = 1000;
constexpr std::size_t kPageBytes = 20 * 1024;
constexpr int kFolders = 20;
// Each round writes 2,000 files with a sync each: a few seconds on a quiet disk.
constexpr int kRounds = 7;

struct Seconds {
    double wall = 0;
    double cpu = 0; // of this thread, which leaves out the waits for the disk
};

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Seconds SecondsOf(const auto& work) {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ThreadCpuSeconds() - cpuStart};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// A page of about kPageBytes: head and body marker pairs of a header and a footer menu around the
// text of the page.
std::string PageText(int number) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Page " +
                       std::to_string(number) +
                       "</title>\n<!-- larkspan:head -->\n<!-- /larkspan:head -->\n"
                       "<!-- larkspan:head footer -->\n<!-- /larkspan:head footer -->\n</head>\n"
                       "<body>\n<!-- larkspan:body -->\n<!-- /larkspan:body -->\n<main>\n";
    while (page.size() < kPageBytes) {
        page += "<p>A paragraph of the page's own text, which the menu leaves as it is.</p>\n";
    }
    return page + "</main>\n<footer>\n<!-- larkspan:body footer -->\n"
                  "<!-- /larkspan:body footer -->\n</footer>\n</body>\n</html>\n";
}

// A menu of twenty items on two levels linking to pages of the site; the first caption says
// which round it is, so that every round changes every page.
Project MenuProject(int round) {
    std::vector<MenuItem> items;
    for (int i = 0; i < 20; ++i) {
        const std::string folder = "/section-" + std::to_string(i % kFolders) + "/";
        items.push_back({i == 0 ? "Round " + std::to_string(round) : "Item " + std::to_string(i),
                         i % 4 == 0 ? folder : folder + "page-" + std::to_string(i) + ".html",
                         i % 4 == 0 ? 0 : 1});
    }
    Project project = DefaultProject();
    // The footer: a flat menu of its own, with a class name apart from the header's.
    NamedMenu footer;
    footer.name = "footer";
    footer.templateId = "navbar";
    std::vector<MenuItem> footerItems;
    for (int i = 0; i < 6; ++i) {
        footerItems.push_back(
            {"Footer " + std::to_string(i), items[static_cast<std::size_t>(i)].link, 0});
    }
    footer.items = MenuItemList(std::move(footerItems));
    const MenuTemplate& navbar = *FindTemplate("navbar");
    footer.settings["navbar"] = navbar.defaults();
    footer.settings["navbar"][*navbar.fieldIndex("className")] = "footer-nav";
    project.menus.push_back(std::move(footer));
    project.items = MenuItemList(std::move(items));
    return project;
}

int Run() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/larkspan-bench-site-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    std::vector<std::string> pages;
    for (int i = 0; i < kPageCount; ++i) {
        const fs::path folder = root / ("section-" + std::to_string(i % kFolders));
        fs::create_directories(folder);
        const fs::path page = folder / ("page-" + std::to_string(i / kFolders) + ".html");
        std::ofstream(page, std::ios::binary) << PageText(i);
        pages.push_back(page.string());
    }
    const MenuTemplate& navbar = *FindTemplate("navbar");

    std::vector<double> inject;
    std::vector<double> files;
    std::vector<double> injectCpu;
    std::vector<double> filesCpu;
    for (int round = 0; round < kRounds; ++round) {
        const Project project = MenuProject(round);
        const auto injectOnce = [&] {
            const InjectionPlan plan = PlanInjection(project, navbar, pages, root.string());
            if (!plan.problems.empty() || WriteInjection(plan) != pages.size()) {
                std::fprintf(stderr, "injection did not write every page\n");
                std::exit(1);
            }
        };
        const auto filesOnce = [&] {
            for (const std::string& page : pages) {
                std::ifstream in(page, std::ios::binary);
                const std::string text{std::istreambuf_iterator<char>(in), {}};
                WriteFileAtomically(page, text);
            }
        };
        Seconds injectSeconds;
        Seconds filesSeconds;
        if (round % 2 == 0) {
            injectSeconds = SecondsOf(injectOnce);
            filesSeconds = SecondsOf(filesOnce);
        } else {
            filesSeconds = SecondsOf(filesOnce);
            injectSeconds = SecondsOf(injectOnce);
        }
        inject.push_back(injectSeconds.wall);
        files.push_back(filesSeconds.wall);
        injectCpu.push_back(injectSeconds.cpu);
        filesCpu.push_back(filesSeconds.cpu);
    }
    fs::remove_all(root);
    std::printf("ratio inject %d %.2f %.2f\n", kPageCount, Min(inject) / Min(files),
                Median(inject) / Median(files));
    std::printf("cpu-ratio inject %d %.2f %.2f\n", kPageCount, Min(injectCpu) / Min(filesCpu),
                Median(injectCpu) / Median(filesCpu));
    std::printf("time inject %d %.1f %.1f\n", kPageCount, Min(inject) * 1e3, Median(inject) * 1e3);
    std::printf("time files %d %.1f %.1f\n", kPageCount, Min(files) * 1e3, Median(files) * 1e3);
    return 0;
}

} // namespace
} // namespace larkspan

int main() {
    return larkspan::Run();
}
