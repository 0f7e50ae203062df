#include "figures.h"

#include <fstream>

namespace kivotest {

namespace {

std::string Joined(const std::set<std::string>& texts) {
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : "<br>") + t;
    return joined.empty() ? "—" : joined;
}

std::string Escaped(std::string text) {
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) text.replace(at, 1, "\\|");
    return text;
}

// Why the row allows what it allows, or why nothing under it can fail.
std::string Reasons(const Scenario& s) {
    if (s.cannotFail != nullptr) return std::string("nothing under it can fail: ") + s.cannotFail;
    std::string reasons;
    for (Injection kind : kInjections) {
        const char* why = AllowedAfter(s, kind).why;
        if (why != nullptr) reasons += (reasons.empty() ? "" : "<br>") + std::string(NameOf(kind)) + ": " + why;
    }
    return reasons;
}

}  // namespace

void WriteFigures(const std::string& path, const std::vector<RowFigures>& figures) {
    std::ofstream out(path, std::ios::binary);  // the same lines on both targets
    out << "| function | untouched outcome | QuickTime failures | outcomes seen | nil host values | outcomes seen | "
           "GDI failures | outcomes seen | why |\n"
        << "|---|---|---:|---|---:|---|---:|---|---|\n";
    for (size_t i = 0; i < Scenarios().size() && i < figures.size(); ++i) {
        const Scenario& s = Scenarios()[i];
        const RowFigures& f = figures[i];
        out << "| " << s.deliverable << ": `" << s.function << "` | " << Escaped(f.untouched);
        for (Injection kind : kInjections) {
            const InjectionFigures& k = f.of[static_cast<int>(kind)];
            std::set<std::string> seen = k.outcomes;
            for (const std::string& left : k.leftByFailedDeletions) seen.insert("left: " + left);
            out << " | " << k.injected << " | " << Escaped(Joined(seen));
        }
        out << " | " << Escaped(Reasons(s)) << " |\n";
    }
}

}  // namespace kivotest
