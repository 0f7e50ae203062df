// The figures of the fault-injection loop, per function: how many failures
// were injected underneath it and which results it gave. Written out as a
// Markdown table when the test program ends.
#ifndef KIVO_TESTS_RELIABILITY_FIGURES_H
#define KIVO_TESTS_RELIABILITY_FIGURES_H

#include <set>
#include <string>

namespace kivotest {

struct InjectionFigures {
    int injected = 0;
    std::set<std::string> results;
};

struct FunctionFigures {
    std::string untouched;
    InjectionFigures quickTime, host;
};

FunctionFigures& FiguresOf(const std::string& function);

}  // namespace kivotest

#endif
