#include "quicktime_pipeline.h"

#include "bench_session.h"

namespace kivobench {

namespace {

template <typename Function>
void Find(Function& function, const char* name, std::string& missing) {
    function = QuickTimeOperationAs<Function>(name);
    if (function == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
}

}  // namespace

#define KIVO_BENCH_FIND(name) Find(name, #name, missing)

std::string PicturePipeline::ResolveCompression() {
    std::string missing;
    KIVO_BENCH_FIND(NewGWorld);
    KIVO_BENCH_FIND(DisposeGWorld);
    KIVO_BENCH_FIND(GetGWorldPixMap);
    KIVO_BENCH_FIND(LockPixels);
    KIVO_BENCH_FIND(UnlockPixels);
    KIVO_BENCH_FIND(GetPixBaseAddr);
    KIVO_BENCH_FIND(GetPixRowBytes);
    KIVO_BENCH_FIND(GetMaxCompressionSize);
    KIVO_BENCH_FIND(CompressImage);
    return missing;
}

std::string PicturePipeline::Resolve() {
    std::string missing = ResolveCompression();
    KIVO_BENCH_FIND(NewMovie);
    KIVO_BENCH_FIND(NewMovieTrack);
    KIVO_BENCH_FIND(NewTrackMedia);
    KIVO_BENCH_FIND(BeginMediaEdits);
    KIVO_BENCH_FIND(EndMediaEdits);
    KIVO_BENCH_FIND(AddMediaSample);
    KIVO_BENCH_FIND(GetPortHDC);
    KIVO_BENCH_FIND(GetPortBitMapForCopyBits);
    KIVO_BENCH_FIND(CopyBits);
    return missing;
}

std::string ControllerCalls::Resolve() {
    std::string missing;
    KIVO_BENCH_FIND(NewMovieController);
    KIVO_BENCH_FIND(DisposeMovieController);
    KIVO_BENCH_FIND(MCDoAction);
    return missing;
}

#undef KIVO_BENCH_FIND

}  // namespace kivobench
