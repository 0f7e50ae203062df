// The figures of the fault-injection loop, per row: how many failures of
// each kind were injected underneath its call and which outcomes it gave.
// Written out as a Markdown table by the test that runs every row.
#ifndef KIVO_TESTS_RELIABILITY_FIGURES_H
#define KIVO_TESTS_RELIABILITY_FIGURES_H

#include <set>
#include <string>

#include "scenarios.h"

namespace kivotest {

struct InjectionFigures {
    int injected = 0;
    std::set<std::string> outcomes;  // for GDI calls, each after the call that failed: "BitBlt: unpainted"
    std::set<std::string> leftByFailedDeletions;
};

struct RowFigures {
    std::string untouched;
    InjectionFigures of[4];  // by Injection
};

// The table of every row, in the order of Scenarios().
void WriteFigures(const std::string& path, const std::vector<RowFigures>& figures);

}  // namespace kivotest

#endif
