// The time figures of rows 1, 3 and 5 on the deliverables themselves: the
// windows-i686 build of kivo-bench's workloads (the loop DLLs compiled as
// the plug-ins are, Movora.dll loaded by the simulated host, QuickTime.qts
// reached through its dispatcher), run under Wine. Google Benchmark is not
// built for mingw, so the timing loop is this file's own: the workloads of
// one figure are measured in rounds, each round timing a batch of every
// workload of the figure in turn (the best of a few batches), and each
// workload's time is its median over the rounds, in nanoseconds per call.
// Prints one JSON object: {"medians": {workload: ns}, "errors": {workload: why}},
// with the workload names kivo-bench gives the same work.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "entry_loops.h"
#include "workloads.h"

namespace kivobench {
namespace {

const int kRounds = 21;
const int kBatchesPerRound = 3;
const double kBatchSeconds = 0.005;

struct Workload {
    const char* name;
    std::function<void(int32_t calls)> run;
};

double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double TimeBatch(const Workload& workload, int32_t calls) {
    double start = Seconds();
    workload.run(calls);
    return Seconds() - start;
}

// Calls enough for one batch to last kBatchSeconds.
int32_t CallsPerBatch(const Workload& workload) {
    int32_t calls = 64;
    while (calls < (1 << 28) && TimeBatch(workload, calls) < kBatchSeconds) calls *= 2;
    return calls;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class Results {
public:
    // Measures the workloads of one figure against each other, rounds
    // interleaved, the order turned round every round.
    void Measure(const std::vector<Workload>& workloads) {
        std::vector<int32_t> calls;
        for (const Workload& workload : workloads) calls.push_back(CallsPerBatch(workload));
        std::vector<std::vector<double>> perCall(workloads.size());
        for (int round = 0; round < kRounds; ++round) {
            for (size_t k = 0; k < workloads.size(); ++k) {
                size_t i = (k + static_cast<size_t>(round)) % workloads.size();
                double best = 1e300;
                for (int batch = 0; batch < kBatchesPerRound; ++batch)
                    best = std::min(best, TimeBatch(workloads[i], calls[i]));
                perCall[i].push_back(best * 1e9 / calls[i]);
            }
        }
        for (size_t i = 0; i < workloads.size(); ++i) Add(medians_, workloads[i].name, Number(Median(perCall[i])));
    }

    void Fail(const std::vector<Workload>& workloads, const std::string& why) {
        for (const Workload& workload : workloads) Add(errors_, workload.name, "\"" + why + "\"");
    }

    void Print() const { std::printf("{\"medians\": {%s}, \"errors\": {%s}}\n", medians_.c_str(), errors_.c_str()); }

private:
    static std::string Number(double value) {
        char number[32];
        std::snprintf(number, sizeof number, "%.6g", value);
        return number;
    }
    static void Add(std::string& list, const char* name, const std::string& value) {
        list += std::string(list.empty() ? "" : ", ") + "\"" + name + "\": " + value;
    }

    std::string medians_, errors_;
};

// Row 1: a host entry through Tabrin's binder against a plain pointer.
void HostEntries(Results& results) {
    PrepareEntryLoops();
    results.Measure({{"HostEntryThroughBinder", [](int32_t n) { KivoBenchLockThroughBinder(LoopObject(), n); }},
                     {"HostEntryDirect", [](int32_t n) { KivoBenchLockDirectly(LoopObject(), n); }}});
}

// Row 3: HLock through Movora's stub against the client library's stub.
void QuickTimeOperations(Results& results) {
    const std::vector<Workload> workloads = {
        {"QuickTimeThroughMovoraStub", [](int32_t n) { KivoBenchHLockThroughMovora(LoopHandle(), n); }},
        {"QuickTimeThroughClientStub", [](int32_t n) { KivoBenchHLockThroughClientStub(LoopHandle(), n); }}};
    PrepareEntryLoops();
    results.Measure(workloads);
    std::string fault = EntryLoopsFault();
    if (!fault.empty()) results.Fail(workloads, fault);
}

// Row 5: a controller's action with Movora's action filter and without,
// and the host's GetEventInstance called directly.
void ActionFilter(Results& results) {
    PluginSession session("Movora");
    AttachedFilter filter("MoviePlayerActionFilterZVK");
    const std::vector<Workload> workloads = {
        {"ActionWithFilter",
         [&](int32_t n) {
             for (int32_t i = 0; i < n; ++i) filter.ActOnFilteredController(mcActionIdle);
         }},
        {"ActionWithoutFilter",
         [&](int32_t n) {
             for (int32_t i = 0; i < n; ++i) filter.ActOnBareController(mcActionIdle);
         }},
        {"ActionFilterDirectLookup",
         [&](int32_t n) {
             for (int32_t i = 0; i < n; ++i) {
                 void* handler = filter.LookUpEventDirectly();
                 asm volatile("" : : "r"(handler));
             }
         }},
    };
    if (!session.Loaded() || !filter.pending().empty()) {
        results.Fail(workloads, session.Loaded() ? "pending: " + filter.pending() : "Movora.dll does not load");
        return;
    }
    results.Measure(workloads);
}

}  // namespace
}  // namespace kivobench

int main() {
    using namespace kivobench;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    Results results;
    HostEntries(results);
    QuickTimeOperations(results);
    ActionFilter(results);
    results.Print();
    return 0;
}
