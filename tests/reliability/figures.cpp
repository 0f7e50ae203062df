#include "figures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "scenarios.h"

namespace kivotest {

namespace {

std::map<std::string, FunctionFigures>& AllFigures() {
    static std::map<std::string, FunctionFigures> figures;
    return figures;
}

std::string Joined(const std::set<std::string>& results) {
    std::string text;
    for (const std::string& r : results) text += (text.empty() ? "" : ", ") + r;
    return text.empty() ? "—" : text;
}

std::string Escaped(std::string text) {
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
    return text;
}

// In the order of the scenario table, only what this run measured.
void WriteTable(const std::string& path) {
    std::ofstream out(path);
    out << "| function | untouched result | QuickTime failures injected | results seen | "
           "nil host values injected | results seen |\n"
        << "|---|---|---:|---|---:|---|\n";
    for (const Scenario& s : Scenarios()) {
        auto found = AllFigures().find(s.function);
        if (found == AllFigures().end()) continue;
        const FunctionFigures& f = found->second;
        out << "| " << s.deliverable << ": `" << s.function << "` | " << Escaped(f.untouched) << " | "
            << f.quickTime.injected << " | " << Escaped(Joined(f.quickTime.results)) << " | " << f.host.injected
            << " | " << Escaped(Joined(f.host.results)) << " |\n";
    }
}

class FiguresWriter : public ::testing::Environment {
public:
    void TearDown() override {
        if (!AllFigures().empty()) WriteTable(std::string(KIVO_TEST_OUTPUT) + "/fault-injection.md");
    }
};

const auto* const kWriter = ::testing::AddGlobalTestEnvironment(new FiguresWriter);

}  // namespace

FunctionFigures& FiguresOf(const std::string& function) { return AllFigures()[function]; }

}  // namespace kivotest
