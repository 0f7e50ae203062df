// The time figures, as Google Benchmark measures them. Every figure is a
// pair measured in the same run (the plug-in's way and the direct way, or a
// small and a large input), so that the report can give their ratio.
#include <benchmark/benchmark.h>

#include <memory>

#include "entry_loops.h"
#include "workloads.h"

namespace kivobench {
namespace {

const int32_t kCallsPerIteration = 1000;

// ---- Host binder and QuickTime dispatcher stub -----------------------------------------------

// One entry loop on its argument (the loop object or the loop handle); the
// QuickTime handle must stay live throughout.
template <typename Argument, void (*Loop)(Argument, int32_t), Argument (*ArgumentOf)()>
void EntryLoop(benchmark::State& state) {
    PrepareEntryLoops();
    for (auto _ : state) Loop(ArgumentOf(), kCallsPerIteration);
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
    std::string fault = EntryLoopsFault();
    if (!fault.empty()) state.SkipWithError(fault.c_str());
}

void HostEntryThroughBinder(benchmark::State& state) {
    EntryLoop<HostObject, &KivoBenchLockThroughBinder, &LoopObject>(state);
}
void HostEntryDirect(benchmark::State& state) { EntryLoop<HostObject, &KivoBenchLockDirectly, &LoopObject>(state); }
void QuickTimeThroughMovoraStub(benchmark::State& state) {
    EntryLoop<char**, &KivoBenchHLockThroughMovora, &LoopHandle>(state);
}
void QuickTimeThroughClientStub(benchmark::State& state) {
    EntryLoop<char**, &KivoBenchHLockThroughClientStub, &LoopHandle>(state);
}
BENCHMARK(HostEntryThroughBinder);
BENCHMARK(HostEntryDirect);
BENCHMARK(QuickTimeThroughMovoraStub);
BENCHMARK(QuickTimeThroughClientStub);

// ---- Action filter without a handler ---------------------------------------------------------

// The filter's own cost is the controller's action with the filter less the
// same action on a controller without one.
template <bool filtered>
void ControllerAction(benchmark::State& state) {
    PluginSession session("Movora");
    AttachedFilter filter("MoviePlayerActionFilterZVK");
    if (!filter.pending().empty()) {
        state.SkipWithError(("pending: " + filter.pending()).c_str());
        return;
    }
    for (auto _ : state) {
        if (filtered) {
            filter.ActOnFilteredController(mcActionIdle);
        } else {
            filter.ActOnBareController(mcActionIdle);
        }
    }
}
void ActionFilterDirectLookup(benchmark::State& state) {
    PluginSession session("Movora");
    AttachedFilter filter("MoviePlayerActionFilterZVK");
    if (!filter.pending().empty()) {
        state.SkipWithError(("pending: " + filter.pending()).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(filter.LookUpEventDirectly());
}
void ActionWithFilter(benchmark::State& state) { ControllerAction<true>(state); }
void ActionWithoutFilter(benchmark::State& state) { ControllerAction<false>(state); }
BENCHMARK(ActionWithFilter);
BENCHMARK(ActionWithoutFilter);
BENCHMARK(ActionFilterDirectLookup);

// ---- AddPicture ------------------------------------------------------------------------------

template <bool throughPlugin>
void AddPictures(benchmark::State& state) {
    PluginSession session("Movora");
    PictureTrack track;
    if (!track.pending().empty()) {
        state.SkipWithError(("pending: " + track.pending()).c_str());
        return;
    }
    for (auto _ : state) {
        if (throughPlugin) {
            track.AddThroughPlugin();
        } else {
            track.AddDirectly();
        }
    }
}
void AddPictureThroughPlugin(benchmark::State& state) { AddPictures<true>(state); }
void AddPictureDirect(benchmark::State& state) { AddPictures<false>(state); }
// Each picture stays in the movie as a sample: a bounded number per run.
BENCHMARK(AddPictureThroughPlugin)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(AddPictureDirect)->Iterations(200)->Unit(benchmark::kMillisecond);

// ---- Opening a movie from a string -----------------------------------------------------------

void OpenMovieFromString(benchmark::State& state) {
    PluginSession session("Movora");
    typedef HostObject(KIVO_CALL * Open)(HostString, HostString, HostString);
    Open open = reinterpret_cast<Open>(ModuleMethodFunction("OpenMovieFromStringZVK("));
    std::vector<uint8_t> bytes = MovieOfSize(static_cast<size_t>(state.range(0)) << 20);
    HostString data = simhost::NewString(std::string(bytes.begin(), bytes.end()));
    bytes = std::vector<uint8_t>();
    if (open == nullptr) state.SkipWithError("pending: OpenMovieFromStringZVK is not registered");
    for (auto _ : state) {
        HostObject movie = open(data, nullptr, nullptr);
        state.PauseTiming();
        if (movie == nullptr) state.SkipWithError("OpenMovieFromStringZVK gives nil");
        simhost::Release(movie);
        state.ResumeTiming();
    }
    simhost::Release(data);
}
BENCHMARK(OpenMovieFromString)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

// ---- Animation compressor against ffmpeg -----------------------------------------------------

void AnimationCompressorFrames(benchmark::State& state) {
    QTSubstituteReset();
    auto compressor = std::make_unique<AnimationCompressor>();
    if (!compressor->pending().empty()) {
        state.SkipWithError(("pending: " + compressor->pending()).c_str());
        return;
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int frame = 0; frame < kFrameCount; ++frame) {
            state.PauseTiming();
            compressor->DrawFrameIntoWorld(frame);
            state.ResumeTiming();
            int32_t size = compressor->Compress();
            if (size < 0) {
                state.SkipWithError("CompressImage fails");
                break;
            }
            bytes += size;
        }
    }
    state.counters["frames"] = kFrameCount;
    state.counters["bytes"] = static_cast<double>(bytes);
    compressor.reset();
    QTSubstituteReset();
}
void FfmpegQtrleFrames(benchmark::State& state) {
    std::string frames = RawFramesFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = EncodeWithFfmpeg(frames);
        if (bytes < 0) state.SkipWithError("ffmpeg fails");
    }
    state.counters["frames"] = kFrameCount;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(AnimationCompressorFrames)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegQtrleFrames)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivobench

BENCHMARK_MAIN();
