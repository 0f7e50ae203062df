// QuickTime's documented types as Movora passes them, in QuickTime for
// Windows' layout: 32-bit words, 16-bit result codes, Mac-style records with
// two-byte packing where QuickTime packs them so.
#ifndef MOVORA_QUICKTIME_TYPES_H
#define MOVORA_QUICKTIME_TYPES_H

#include <stddef.h>
#include <stdint.h>

#define QT_CALL __attribute__((cdecl))

namespace qt {

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef int32_t ComponentResult;
typedef uint8_t Boolean;
typedef uint32_t OSType;
typedef char* Ptr;
typedef Ptr* Handle;
typedef int32_t Size;
typedef int32_t TimeValue;
typedef int32_t TimeScale;
typedef uint32_t ItemCount;
typedef const unsigned char* ConstStr255Param;

typedef struct MovieRecord* Movie;
typedef struct TrackRecord* Track;
typedef struct MediaRecord* Media;
typedef struct ComponentRecord* Component;
typedef struct ComponentInstanceRecord* ComponentInstance;
typedef ComponentInstance MovieController;
typedef ComponentInstance DataHandler;
typedef ComponentInstance GraphicsImportComponent;
typedef ComponentInstance MovieImportComponent;
typedef struct TimeBaseRecord* TimeBase;
typedef struct GrafPortRecord* CGrafPtr;
typedef struct GDeviceRecord** GDHandle;
typedef Handle QTAtomContainer;
typedef int32_t QTAtom;
typedef uint32_t QTAtomType;
typedef int32_t QTAtomID;
typedef const struct CFAllocatorRecord* CFAllocatorRef;
typedef const struct CFURLRecord* CFURLRef;
typedef const struct CFStringRecord* CFStringRef;
typedef const void* CFTypeRef;

constexpr OSType FourCC(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
           uint32_t(uint8_t(code[3]));
}

// What every operation answers while QuickTime cannot be reached.
constexpr OSErr qtmlUninitialized = -2095;
constexpr OSErr memFullErr = -108;

struct Rect {
    int16_t top, left, bottom, right;
};
static_assert(sizeof(Rect) == 8, "Rect");

struct ComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    uint32_t componentFlags;
    uint32_t componentFlagsMask;
};
static_assert(sizeof(ComponentDescription) == 20, "ComponentDescription");

// A component call's parameter block: flags, the bytes of parameters that
// follow, the call's selector, then one 32-bit word per parameter after the
// instance, the first parameter in params[0].
struct ComponentParameters {
    uint8_t flags;
    uint8_t paramSize;
    int16_t what;
    int32_t params[1];
};
static_assert(sizeof(ComponentParameters) == 8, "ComponentParameters");

struct PointerDataRefRecord {
    void* data;
    Size dataLength;
};
static_assert(sizeof(PointerDataRefRecord) == 8, "PointerDataRefRecord");

struct QTNewMoviePropertyElement {
    OSType propClass;
    OSType propID;
    uint32_t propValueSize;
    void* propValueAddress;
    OSStatus propStatus;
};
static_assert(sizeof(QTNewMoviePropertyElement) == 20, "QTNewMoviePropertyElement");

struct TimeRecord {
    uint32_t valueLow;
    int32_t valueHigh;
    TimeScale scale;
    TimeBase base;
};
static_assert(sizeof(TimeRecord) == 16, "TimeRecord");

struct QTStatusStringRecord {
    int32_t stringTypeFlags;
    const char* statusString;
};
static_assert(sizeof(QTStatusStringRecord) == 8, "QTStatusStringRecord");

// An FSSpec as QuickTime for Windows keeps it: the name is a
// Str255 (a length byte and up to 255 bytes).
#pragma pack(push, 2)
struct FSSpec {
    int16_t vRefNum;
    int32_t parID;
    unsigned char name[256];
};
struct FInfo {
    OSType fdType;
    OSType fdCreator;
    uint16_t fdFlags;
    int16_t fdLocationV, fdLocationH;
    int16_t fdFldr;
};
#pragma pack(pop)
static_assert(sizeof(FSSpec) == 262, "FSSpec");
static_assert(sizeof(FInfo) == 16, "FInfo");

typedef struct AliasRecord** AliasHandle;

// The documented movie controller actions Movora sends or filters.
enum : int16_t {
    mcActionStep = 18,
    mcActionSetSelectionBegin = 29,
    mcActionSetSelectionDuration = 30,
    mcActionSetKeysEnabled = 32,
    mcActionGetKeysEnabled = 33,
    mcActionSetPlaySelection = 34,
    mcActionGetPlaySelection = 35,
    mcActionSetPlayEveryFrame = 40,
    mcActionGetPlayEveryFrame = 41,
    mcActionShowStatusString = 69,
};
constexpr int32_t kStatusStringIsStreamingStatus = 1 << 2;

typedef Boolean(QT_CALL* MCActionFilterWithRefCon)(MovieController controller, int16_t action, void* params,
                                                   int32_t refCon);

// Movie flags and other documented constants Movora passes.
enum : int32_t {
    newMovieActive = 1 << 0,
    newMovieDontAskUnresolvedDataRefs = 1 << 2,
    newMovieAsyncOK = 1 << 8,
    newMovieIdleImportOK = 1 << 10,
    kDataHCanRead = 1 << 0,
    kFullNativePath = 0,
    kGetMovieImporterDontConsiderGraphicsImporters = 1 << 2,
    fsRdPerm = 1,
    fsRdWrPerm = 3,
};

// Offscreen worlds, pixel maps, image descriptions and compression settings.
typedef int32_t Fixed;
typedef CGrafPtr GWorldPtr;

#pragma pack(push, 2)
struct BitMap {
    Ptr baseAddr;
    int16_t rowBytes;
    Rect bounds;
};
struct PixMap {
    Ptr baseAddr;
    int16_t rowBytes;
    Rect bounds;
    int16_t pmVersion, packType;
    int32_t packSize;
    Fixed hRes, vRes;
    int16_t pixelType, pixelSize, cmpCount, cmpSize;
    OSType pixelFormat;
    Handle pmTable;
    void* pmExt;
};
struct ImageDescription {
    int32_t idSize;
    OSType cType;
    int32_t resvd1;
    int16_t resvd2, dataRefIndex, version, revisionLevel;
    int32_t vendor;
    uint32_t temporalQuality, spatialQuality;
    int16_t width, height;
    Fixed hRes, vRes;
    int32_t dataSize;
    int16_t frameCount;
    unsigned char name[32];
    int16_t depth, clutID;
};
struct SCSpatialSettings {
    OSType codecType;
    ComponentInstance codec;
    int16_t depth;
    uint32_t spatialQuality;
};
// The head of a graphics port: its bit map at byte 2. A colour port (every
// offscreen world) keeps its pixel map's handle there, marked by the top bits
// of the rowBytes word; CopyBits takes that bit map as the world's own.
struct GrafPort {
    int16_t device;
    BitMap portBits;
    Rect portRect;
    uint8_t rest[84];
};
#pragma pack(pop)
static_assert(sizeof(BitMap) == 14, "BitMap");
static_assert(sizeof(GrafPort) == 108 && offsetof(GrafPort, portBits) == 2, "GrafPort");
static_assert(sizeof(PixMap) == 50, "PixMap");
static_assert(sizeof(ImageDescription) == 86, "ImageDescription");
static_assert(offsetof(ImageDescription, dataSize) == 44, "ImageDescription dataSize");
static_assert(sizeof(SCSpatialSettings) == 14, "SCSpatialSettings");
typedef PixMap** PixMapHandle;

inline const BitMap* PortBitMap(CGrafPtr port) { return &reinterpret_cast<const GrafPort*>(port)->portBits; }

enum : int32_t {
    ditherCopy = 64,
    scSpatialSettingsType = FourCC("sptl"),
};

}  // namespace qt

#endif
