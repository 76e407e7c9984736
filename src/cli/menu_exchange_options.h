#pragma once

// larkspan-gen --import and --export: menu data in and out, beside the generating options.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace larkspan::cli {

class MenuExchangeOptions {
public:
    // Adds --import, --import-id, --import-selector, --import-base, --import-format, --export,
    // --csv-delimiter and --csv-raw to the command line; they
    // cannot go with the options of generating (TEMPLATE, --set, --part, ...) in others.
    void AddTo(CLI::App& app, const std::vector<CLI::Option*>& others);

    // Whether the command line asks for an import or an export rather than a menu.
    bool requested() const;

    // What the command writes: the project holding the imported items (the items of the
    // projectPath project replaced, or the start project's), or the items of that project or
    // of the imported data as menu data. Warnings about the import go into warnings.
    // projectPath is empty without --project. Throws Error, ImportErrors for bad CSV rows.
    std::string Run(const std::string& projectPath, std::vector<std::string>& warnings) const;

private:
    CLI::Option* import_ = nullptr;
    CLI::Option* export_ = nullptr;
    CLI::Option* csvDelimiterOption_ = nullptr;
    CLI::Option* csvRawOption_ = nullptr;
    std::string importPath_;
    std::string importId_;
    std::string importSelector_;
    std::string importBase_;
    std::string importFormat_;
    std::string exportFormat_;
    std::string csvDelimiter_;
    bool csvRaw_ = false;
};

} // namespace larkspan::cli
