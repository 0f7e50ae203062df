// The counted figures: each scenario runs one piece of work a given number
// of times, for callgrind to count the instructions of (the report script
// names the function to collect), or counts what the work leaves live.
// Prints one JSON object; exit status 3 when the work is not there yet.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "entry_loops.h"
#include "workloads.h"

namespace kivobench {
namespace {

int Pending(const std::string& why) {
    std::printf("{\"pending\": \"%s\"}\n", why.c_str());
    return 3;
}

// What the host was asked to make since `start`, per piece of work.
int Done(int32_t count, const HostMakes& start = Made()) {
    std::printf("{\"count\": %d, \"host_strings\": %lld, \"host_objects\": %lld, \"host_references\": %lld}\n", count,
                static_cast<long long>(Made().strings - start.strings),
                static_cast<long long>(Made().objects - start.objects),
                static_cast<long long>(Made().references - start.references));
    return 0;
}

// HLock through one of the two stubs, on a handle that must stay live.
int QuickTimeCalls(void (*loop)(char**, int32_t), int32_t count) {
    PrepareEntryLoops();
    loop(LoopHandle(), count);
    std::string fault = EntryLoopsFault();
    return fault.empty() ? Done(count) : Pending(fault);
}

// The direct lookups have a function of their own for callgrind to collect.
__attribute__((noinline)) void LookUpEventsDirectly(AttachedFilter& filter, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        void* handler = filter.LookUpEventDirectly();
        asm volatile("" : : "r"(handler));
    }
}

int FilterActions(const char* className, int32_t count, bool directLookups) {
    PluginSession session("Movora");
    AttachedFilter filter(className);
    if (!filter.pending().empty()) return Pending(filter.pending());
    HostMakes start = Made();
    if (directLookups) {
        LookUpEventsDirectly(filter, count);
    } else {
        for (int32_t i = 0; i < count; ++i) filter.ActOnFilteredController(mcActionIdle);
    }
    return Done(count, start);
}

int AddPictures(int32_t count) {
    PluginSession session("Movora");
    PictureTrack track;
    if (!track.pending().empty()) return Pending(track.pending());
    HostMakes start = Made();
    for (int32_t i = 0; i < count; ++i) track.AddThroughPlugin();
    return Done(count, start);
}

void PrintLive(const char* name, const int32_t (&live)[kQTSubstituteLiveKindCount]) {
    std::printf("\"%s\": [", name);
    for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind) std::printf("%s%d", kind ? ", " : "", live[kind]);
    std::printf("], ");
}

// What QuickTime holds live and what the host was asked to make, before and
// after `count` pictures, with every picture's outcome checked.
int AddPicturesCountingLive(int32_t count) {
    PluginSession session("Movora");
    PictureTrack track(true);
    if (!track.pending().empty()) return Pending(track.pending());
    int32_t before[kQTSubstituteLiveKindCount], after[kQTSubstituteLiveKindCount];
    for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind)
        before[kind] = QTSubstituteLiveCount(QTSubstituteLiveKind(kind));
    HostMakes start = Made();
    int32_t failures = 0;
    for (int32_t i = 0; i < count; ++i) {
        track.AddThroughPlugin();
        if (simhost::InstanceDataOf(track.instance()) == nullptr || track.LastError() != 0) ++failures;
    }
    for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind)
        after[kind] = QTSubstituteLiveCount(QTSubstituteLiveKind(kind));
    std::printf("{\"count\": %d, \"failures\": %d, ", count, failures);
    PrintLive("live_before", before);
    PrintLive("live_after", after);
    std::printf("\"host_strings\": %lld, \"host_objects\": %lld, \"host_references\": %lld}\n",
                static_cast<long long>(Made().strings - start.strings),
                static_cast<long long>(Made().objects - start.objects),
                static_cast<long long>(Made().references - start.references));
    return 0;
}

// How often the start-up of each plug-in looked one entry up, at most.
int StartUpLookups() {
    std::printf("{");
    const char* plugins[] = {"Movora", "Tabrin"};
    for (const char* plugin : plugins) {
        simhost::ResetHost();
        simhost::PluginLibrary library;
        library.Load(simhost::PluginLibrary::PathOf(plugin));
        int most = 0;
        for (const std::string& name : simhost::LookedUpNames()) most = std::max(most, simhost::LookupCount(name));
        std::printf("%s\"%s\": {\"names\": %zu, \"most_lookups_of_one\": %d}", plugin == plugins[0] ? "" : ", ", plugin,
                    simhost::LookedUpNames().size(), most);
        library.Unload();
    }
    std::printf("}\n");
    return 0;
}

}  // namespace
}  // namespace kivobench

int main(int argc, char** argv) {
    using namespace kivobench;
    if (argc < 2) {
        std::fprintf(stderr, "usage: kivo-bench-counts SCENARIO [COUNT]\n");
        return 2;
    }
    std::string scenario = argv[1];
    int32_t count = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::map<std::string, std::function<int()>> scenarios = {
        {"binder",
         [&] {
             PrepareEntryLoops();
             KivoBenchLockThroughBinder(LoopObject(), count);
             return Done(count);
         }},
        {"binder-direct",
         [&] {
             PrepareEntryLoops();
             KivoBenchLockDirectly(LoopObject(), count);
             return Done(count);
         }},
        {"quicktime", [&] { return QuickTimeCalls(&KivoBenchHLockThroughMovora, count); }},
        {"quicktime-direct", [&] { return QuickTimeCalls(&KivoBenchHLockThroughClientStub, count); }},
        {"action-filter", [&] { return FilterActions("MoviePlayerActionFilterZVK", count, false); }},
        {"event-lookup", [&] { return FilterActions("MoviePlayerActionFilterZVK", count, true); }},
        {"status-filter", [&] { return FilterActions("QTStatusFilterZVK", count, false); }},
        {"add-picture", [&] { return AddPictures(count); }},
        {"add-picture-live", [&] { return AddPicturesCountingLive(count); }},
        {"start-up-lookups", [&] { return StartUpLookups(); }},
    };
    auto found = scenarios.find(scenario);
    if (found == scenarios.end()) {
        std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    return found->second();
}
