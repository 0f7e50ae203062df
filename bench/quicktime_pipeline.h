// The QuickTime calls of the picture pipeline, with the signatures QuickTime
// documents, looked up by name in the loaded QuickTime. A benchmark whose
// calls are not all there yet reports itself as waiting for them.
#ifndef KIVO_BENCH_QUICKTIME_PIPELINE_H
#define KIVO_BENCH_QUICKTIME_PIPELINE_H

#include <string>

#include "qt_api.h"

namespace kivobench {

typedef Handle PixMapHandle;
typedef struct OpaqueBitMap BitMap;
typedef OSType CodecType;
typedef uint32_t CodecQ;

struct PicturePipeline {
    Movie(QT_CALL* NewMovie)(int32_t flags);
    Track(QT_CALL* NewMovieTrack)(Movie movie, Fixed width, Fixed height, int16_t volume);
    Media(QT_CALL* NewTrackMedia)(Track track, OSType mediaType, TimeScale scale, Handle dataRef, OSType dataRefType);
    OSErr(QT_CALL* BeginMediaEdits)(Media media);
    OSErr(QT_CALL* EndMediaEdits)(Media media);
    OSErr(QT_CALL* AddMediaSample)(Media media, Handle data, int32_t offset, uint32_t size, TimeValue duration,
                                   SampleDescriptionHandle description, int32_t samples, int16_t flags,
                                   TimeValue* sampleTime);
    int16_t(QT_CALL* NewGWorld)(GWorldPtr* world, int16_t depth, const Rect* bounds, Handle colours, GDHandle device,
                                uint32_t flags);
    void(QT_CALL* DisposeGWorld)(GWorldPtr world);
    PixMapHandle(QT_CALL* GetGWorldPixMap)(GWorldPtr world);
    Boolean(QT_CALL* LockPixels)(PixMapHandle pixels);
    void(QT_CALL* UnlockPixels)(PixMapHandle pixels);
    Ptr(QT_CALL* GetPixBaseAddr)(PixMapHandle pixels);
    int32_t(QT_CALL* GetPixRowBytes)(PixMapHandle pixels);
    void*(QT_CALL* GetPortHDC)(CGrafPtr port);
    const BitMap*(QT_CALL* GetPortBitMapForCopyBits)(CGrafPtr port);
    void(QT_CALL* CopyBits)(const BitMap* source, const BitMap* destination, const Rect* sourceRect,
                            const Rect* destinationRect, int16_t mode, Handle mask);
    OSErr(QT_CALL* GetMaxCompressionSize)(PixMapHandle source, const Rect* rect, int16_t depth, CodecQ quality,
                                          CodecType type, Component codec, int32_t* size);
    OSErr(QT_CALL* CompressImage)(PixMapHandle source, const Rect* rect, CodecQ quality, CodecType type,
                                  Handle description, Ptr data);

    // Fills every call, or those of worlds and compression only; answers the
    // names of those the loaded QuickTime lacks.
    std::string Resolve();
    std::string ResolveCompression();
};

typedef ComponentInstance Controller;

// Movie controllers, for the filter benchmarks.
struct ControllerCalls {
    Controller(QT_CALL* NewMovieController)(Movie movie, const Rect* box, int32_t flags);
    void(QT_CALL* DisposeMovieController)(Controller controller);
    ComponentResult(QT_CALL* MCDoAction)(Controller controller, int16_t action, void* parameters);

    std::string Resolve();
};

enum { kIdleAction = 1 };

enum { kDitherCopy = 64, kCodecNormalQuality = 0x200 };
const CodecType kAnimationCodec = QT_FOUR_CHAR('r', 'l', 'e', ' ');

}  // namespace kivobench

#endif
