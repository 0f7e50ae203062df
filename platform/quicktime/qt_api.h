/*
 * The QuickTime for Windows declarations that this QuickTime implements,
 * written from QuickTime's documented C interface: its types, records and
 * constants here, its operations in operations/ (one file per manager, each
 * operation with its dispatcher selector and documented signature) and its
 * component calls in component_calls.def.
 *
 * A program reaches the operations as it reaches a real QuickTime.qts: only
 * through theQuickTimeDispatcher, with the operation's selector in EAX and the
 * documented arguments on the stack (qt_operations.h). QuickTime.qts exports
 * no operation by name: only its three entries and its own controls
 * (qt_substitute_control.h).
 *
 * Memory layouts are those of a 32-bit QuickTime for Windows process: records
 * that QuickTime shares with callers use 2-byte packing (Mac 68k alignment)
 * and values in handles and records are in the machine's own byte order.
 */
#ifndef KIVO_QT_API_H
#define KIVO_QT_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#define QT_CALL __cdecl
#ifdef KIVO_BUILDING_QUICKTIME
#define QT_EXPORT __declspec(dllexport)
#else
#define QT_EXPORT __declspec(dllimport)
#endif
#else
#define QT_CALL __attribute__((cdecl))
#define QT_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define QT_EXTERN_C extern "C"
#else
#define QT_EXTERN_C extern
#endif

/* An operation or component call as this QuickTime defines it: a cdecl C
 * function of its own, never exported. */
#define QT_API(result) QT_EXTERN_C result QT_CALL
/* What QuickTime.qts exports by name: its three entries and its controls. */
#define QT_ENTRY(result) QT_EXTERN_C QT_EXPORT result QT_CALL

#ifdef __cplusplus
#define QT_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define QT_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* ---- Basic types ---------------------------------------------------------- */

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint8_t Boolean;
typedef uint32_t FourCharCode;
typedef FourCharCode OSType;
typedef FourCharCode ResType;
typedef int32_t ComponentResult;
typedef char* Ptr;
typedef Ptr* Handle;
typedef int32_t Size;
typedef int8_t SignedByte;
typedef int32_t Fixed;
typedef uint32_t UnsignedFixed;
typedef int32_t TimeValue;
typedef int32_t TimeScale;
typedef uint32_t ItemCount;
typedef uint32_t ByteCount;
typedef unsigned char Str255[256];
typedef unsigned char Str31[32];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStr255Param;
typedef void (*ProcPtr)(void);

#define QT_FOUR_CHAR(a, b, c, d) \
    ((OSType)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

/* ---- Result codes ---------------------------------------------------------- */

enum {
    noErr = 0,
    paramErr = -50,
    ioErr = -36,
    fnfErr = -43,
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    memLockedErr = -117,
    invalidComponentID = -3000,
    validInstancesExist = -3001,
    badComponentInstance = (int32_t)0x80008001,
    badComponentSelector = (int32_t)0x80008002,
    gestaltUndefSelectorErr = -5551,
    couldNotResolveDataRef = -2000,
    badComponentType = -2005,
    noDataHandler = -2007,
    invalidMedia = -2008,
    invalidTrack = -2009,
    invalidMovie = -2010,
    invalidSampleTable = -2011,
    invalidDataRef = -2012,
    badTrackIndex = -2028,
    invalidSampleNum = -2037,
    invalidSampleDescIndex = -2039,
    endOfDataReached = -2046,
    noMovieFound = -2048,
    cannotFindAtomErr = -2101,
    notLeafAtomErr = -2102,
    atomIndexInvalidErr = -2104,
    duplicateAtomTypeAndIDErr = -2105,
    invalidAtomErr = -2106,
    invalidAtomContainerErr = -2107,
    invalidAtomTypeErr = -2108,
    cannotBeLeafAtomErr = -2109
};

/* ---- Geometry --------------------------------------------------------------- */

typedef struct Point {
    int16_t v;
    int16_t h;
} Point;
typedef struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} Rect;
QT_STATIC_ASSERT(sizeof(Point) == 4, "Point is 4 bytes");
QT_STATIC_ASSERT(sizeof(Rect) == 8, "Rect is 8 bytes");

/* ---- Memory Manager --------------------------------------------------------- */

/* HGetState's flags: the handle is locked. */
enum { kHandleLockedBit = 7, kHandleLockedMask = 1 << kHandleLockedBit };

/* ---- Gestalt ------------------------------------------------------------------ */

enum { gestaltQuickTime = QT_FOUR_CHAR('q', 't', 'i', 'm') };

/* ---- Atom containers ------------------------------------------------------------ */

/* An atom container is a handle holding QuickTime atoms: a 12-byte header
 * (10 reserved bytes and a lock count) followed by the root atom, each atom a 20-byte header of big-endian fields
 * (size, type, id, reserved, child count, reserved) then its data or its
 * children. A QTAtom is the offset of an atom's header in the container. */
typedef Handle QTAtomContainer;
typedef int32_t QTAtom;
typedef uint32_t QTAtomType;
typedef int32_t QTAtomID;
enum { kParentAtomIsContainer = 0 };

/* ---- Preferences and access keys -------------------------------------------------- */

enum { kAccessKeySystemFlag = 1 << 0 };
/* QTGetAccessKeys answers a container with one 'acky' child per key of the
 * type, whose data is the key's bytes. */
enum { kAccessKeyAtomType = QT_FOUR_CHAR('a', 'c', 'k', 'y') };

/* ---- Component Manager ---------------------------------------------------------------- */

typedef struct ComponentRecord* Component;
typedef struct ComponentInstanceRecord* ComponentInstance;

typedef struct ComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    uint32_t componentFlags;
    uint32_t componentFlagsMask;
} ComponentDescription;
QT_STATIC_ASSERT(sizeof(ComponentDescription) == 20, "ComponentDescription is 20 bytes");

/*
 * A component call's parameter block, as the caller builds it:
 *
 *   byte 0    flags (0)
 *   byte 1    paramSize: the bytes of parameters that follow, 4 per parameter
 *   bytes 2-3 what: the selector (negative for the Component Manager's own
 *             requests: -1 open, -2 close, -3 can-do, -4 version, -5 register,
 *             -6 target, -7 unregister)
 *   byte 4    params: one 32-bit word per parameter of the documented call
 *             after its component instance, in the call's own order, so that
 *             params[0] is the FIRST parameter after the instance. A
 *             parameter narrower than 32 bits (short, Boolean) fills a whole
 *             word, its value in the low-order bits.
 *
 * The component instance itself is CallComponent's first argument and is not
 * part of params; nothing past params[paramSize / 4 - 1] is read.
 */
typedef struct ComponentParameters {
    uint8_t flags;
    uint8_t paramSize;
    int16_t what;
    int32_t params[1];
} ComponentParameters;
QT_STATIC_ASSERT(sizeof(ComponentParameters) == 8, "ComponentParameters header and one word");
QT_STATIC_ASSERT(offsetof(ComponentParameters, params) == 4, "parameters start at byte 4");

enum {
    kComponentOpenSelect = -1,
    kComponentCloseSelect = -2,
    kComponentCanDoSelect = -3,
    kComponentVersionSelect = -4,
    kComponentRegisterSelect = -5,
    kComponentTargetSelect = -6,
    kComponentUnregisterSelect = -7
};

/* A component's entry: every request of every instance arrives here. */
typedef ComponentResult(QT_CALL* ComponentRoutineProcPtr)(ComponentParameters* params, Handle storage);

/* The three entries that a QuickTime client binds by name. The dispatcher
 * takes no C arguments of its own: it reads the selector from EAX and runs
 * that operation on its caller's frame (see qt_operations.h). */
QT_ENTRY(void) theQuickTimeDispatcher(void);
QT_ENTRY(ComponentResult) _CallComponent(ComponentInstance ci, ComponentParameters* params);
/* Calls func(storage, first parameter, ..., last parameter), each parameter
 * one 32-bit word of params, for up to 16 parameters. */
QT_ENTRY(ComponentResult) _CallComponentFunctionWithStorage(Handle storage, ComponentParameters* params, ProcPtr func);

/* ---- Data handlers ------------------------------------------------------------------------ */

typedef ComponentInstance DataHandler;
typedef struct TimeBaseRecord* TimeBase;

enum {
    DataHandlerType = QT_FOUR_CHAR('d', 'h', 'l', 'r'),
    PointerDataHandlerSubType = QT_FOUR_CHAR('p', 't', 'r', ' '),
    HandleDataHandlerSubType = QT_FOUR_CHAR('h', 'n', 'd', 'l'),
    URLDataHandlerSubType = QT_FOUR_CHAR('u', 'r', 'l', ' '),
    kDataRefExtensionMIMEType = QT_FOUR_CHAR('m', 'i', 'm', 'e'),
    kDataRefExtensionFileName = QT_FOUR_CHAR('f', 'n', 'a', 'm'),
    kDataHCanRead = 1L << 0,
    kDataHSpecialRead = 1L << 1,
    kDataHSpecialReadFile = 1L << 2,
    kDataHCanWrite = 1L << 3
};

/* The record of a 'ptr ' data reference. Extensions attached to the
 * reference follow it in the handle as atoms: a big-endian 32-bit size that
 * counts the 8-byte atom header, a big-endian type, then the extension's bytes. */
typedef struct PointerDataRefRecord {
    void* data;
    Size dataLength;
} PointerDataRefRecord;
QT_STATIC_ASSERT(sizeof(PointerDataRefRecord) == 8, "PointerDataRefRecord is 8 bytes");

/* ---- CoreFoundation strings and URLs -------------------------------------------------------- */

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef const struct __CFURL* CFURLRef;
typedef int32_t CFIndex;
typedef uint32_t CFStringEncoding;
typedef uint16_t UniChar;

enum {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF8 = 0x08000100
};

/* ---- Graphics port state ---------------------------------------------------------------------- */

typedef struct OpaqueGrafPtr* CGrafPtr;
typedef CGrafPtr GWorldPtr;
typedef struct OpaqueGDevice** GDHandle;

/* ---- Movies, tracks and media ------------------------------------------------------------------- */

typedef struct MovieRecord* Movie;
typedef struct TrackRecord* Track;
typedef struct MediaRecord* Media;
typedef Handle SampleDescriptionHandle;

enum {
    newMovieActive = 1 << 0,
    newMovieDontResolveDataRefs = 1 << 1,
    newMovieDontAskUnresolvedDataRefs = 1 << 2,
    newMovieDontAutoAlternates = 1 << 3,
    newMovieDontUpdateForeBackPointers = 1 << 4,
    newMovieDontAutoUpdateClock = 1 << 5,
    newMovieAsyncOK = 1 << 8,
    newMovieIdleImportOK = 1 << 10,
    newMovieDontInteractWithUser = 1 << 11
};

enum {
    VideoMediaType = QT_FOUR_CHAR('v', 'i', 'd', 'e'),
    SoundMediaType = QT_FOUR_CHAR('s', 'o', 'u', 'n'),
    MovieFileType = QT_FOUR_CHAR('M', 'o', 'o', 'V')
};

/* Sample flags of GetMediaSample. */
enum { mediaSampleNotSync = 1 << 0 };

#pragma pack(push, 2)
typedef struct SampleDescription {
    int32_t descSize;
    OSType dataFormat;
    int32_t resvd1;
    int16_t resvd2;
    int16_t dataRefIndex;
} SampleDescription;

typedef struct ImageDescription {
    int32_t idSize;
    OSType cType;
    int32_t resvd1;
    int16_t resvd2;
    int16_t dataRefIndex;
    int16_t version;
    int16_t revisionLevel;
    int32_t vendor;
    uint32_t temporalQuality;
    uint32_t spatialQuality;
    int16_t width;
    int16_t height;
    Fixed hRes;
    Fixed vRes;
    int32_t dataSize;
    int16_t frameCount;
    Str31 name;
    int16_t depth;
    int16_t clutID;
} ImageDescription;

typedef struct SoundDescription {
    int32_t descSize;
    OSType dataFormat;
    int32_t resvd1;
    int16_t resvd2;
    int16_t dataRefIndex;
    int16_t version;
    int16_t revlevel;
    int32_t vendor;
    int16_t numChannels;
    int16_t sampleSize;
    int16_t compressionID;
    int16_t packetSize;
    UnsignedFixed sampleRate;
} SoundDescription;
#pragma pack(pop)
QT_STATIC_ASSERT(sizeof(SampleDescription) == 16, "SampleDescription is 16 bytes");
QT_STATIC_ASSERT(sizeof(ImageDescription) == 86, "ImageDescription is 86 bytes");
QT_STATIC_ASSERT(sizeof(SoundDescription) == 36, "SoundDescription is 36 bytes");

/* Property-based movie creation. */
typedef OSType QTPropertyClass;
typedef OSType QTPropertyID;
typedef struct QTNewMoviePropertyElement {
    QTPropertyClass propClass;
    QTPropertyID propID;
    ByteCount propValueSize;
    void* propValueAddress;
    OSStatus propStatus;
} QTNewMoviePropertyElement;
QT_STATIC_ASSERT(sizeof(QTNewMoviePropertyElement) == 20, "QTNewMoviePropertyElement is 20 bytes");

enum {
    kQTPropertyClass_DataLocation = QT_FOUR_CHAR('d', 'l', 'o', 'c'),
    kQTDataLocationPropertyID_CFStringNativePath = QT_FOUR_CHAR('c', 'f', 'n', 'p'),
    kQTDataLocationPropertyID_CFStringWindowsPath = QT_FOUR_CHAR('c', 'f', 'w', 'p'),
    kQTDataLocationPropertyID_CFURL = QT_FOUR_CHAR('c', 'f', 'u', 'r'),
    kQTDataLocationPropertyID_DataReference = QT_FOUR_CHAR('d', 'r', 'e', 'f'),
    kQTPropertyClass_NewMovieProperty = QT_FOUR_CHAR('m', 'p', 'r', 'p'),
    kQTNewMoviePropertyID_Active = QT_FOUR_CHAR('a', 'c', 't', 'v'),
    kQTNewMoviePropertyID_DontInteractWithUser = QT_FOUR_CHAR('i', 'n', 't', 'n'),
    kQTPropertyClass_MovieInstantiation = QT_FOUR_CHAR('m', 'i', 'n', 's'),
    kQTMovieInstantiationPropertyID_AsyncOK = QT_FOUR_CHAR('a', 's', 'o', 'k'),
    kQTPropertyClass_Audio = QT_FOUR_CHAR('a', 'u', 'd', 'i'),
    kQTAudioPropertyID_RateChangesPreservePitch = QT_FOUR_CHAR('a', 'u', 'c', 'p')
};

/* The value record of a 'dloc'/'dref' property. */
typedef struct DataReferenceRecord {
    OSType dataRefType;
    Handle dataRef;
} DataReferenceRecord;
QT_STATIC_ASSERT(sizeof(DataReferenceRecord) == 8, "DataReferenceRecord is 8 bytes");

enum { kQTPropertyNotSupportedErr = -2195, kQTPropertyBadValueSizeErr = -2184 };

enum { movieTrackMediaType = 1 << 0 };

/* ---- Files, aliases, importers and movie controllers ------------------------------------------ */

/* An FSSpec: a folder (vRefNum, parID) and the leaf name as a
 * Pascal string. Here parID numbers a folder this QuickTime has seen. */
#pragma pack(push, 2)
typedef struct FSSpec {
    int16_t vRefNum;
    int32_t parID;
    Str255 name; /* QuickTime for Windows' form; the Macintosh's is a Str63 */
} FSSpec;

typedef struct FInfo {
    OSType fdType;
    OSType fdCreator;
    uint16_t fdFlags;
    Point fdLocation;
    int16_t fdFldr;
} FInfo;

typedef struct AliasRecord {
    OSType userType;
    uint16_t aliasSize;
} AliasRecord;
#pragma pack(pop)
QT_STATIC_ASSERT(sizeof(FSSpec) == 262, "FSSpec is 262 bytes");
QT_STATIC_ASSERT(sizeof(FInfo) == 16, "FInfo is 16 bytes");
QT_STATIC_ASSERT(sizeof(AliasRecord) == 6, "AliasRecord is 6 bytes");
typedef AliasRecord** AliasHandle;

enum {
    bdNamErr = -37,
    permErr = -54,
    dirNFErr = -120,
    cantFindHandler = -2003,
    couldNotUseAnExistingSample = -2052,
    editingNotAllowed = -9995, /* a movie controller whose editing is off */
    kFullNativePath = 0,       /* NativePathNameToFSSpec: the name is a whole path */
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
    rAliasType = QT_FOUR_CHAR('a', 'l', 'i', 's'),
    kQTFileTypeMP4 = QT_FOUR_CHAR('m', 'p', 'g', '4'),
    kQTFileTypePNG = QT_FOUR_CHAR('P', 'N', 'G', 'f'),
    kQTFileTypeJPEG = QT_FOUR_CHAR('J', 'P', 'E', 'G'),
    kQTFileTypeGIF = QT_FOUR_CHAR('G', 'I', 'F', 'f'),
    kQTFileTypeBMP = QT_FOUR_CHAR('B', 'M', 'P', 'f'),
    kQTFileTypeText = QT_FOUR_CHAR('T', 'E', 'X', 'T'),
    MovieImportType = QT_FOUR_CHAR('e', 'a', 't', ' '),
    GraphicsImporterComponentType = QT_FOUR_CHAR('g', 'r', 'i', 'p'),
    MovieControllerComponentType = QT_FOUR_CHAR('p', 'l', 'a', 'y'),
    kGetMovieImporterValidateToFind = 1L << 0,
    kGetMovieImporterAllowNewFile = 1L << 1,
    kGetMovieImporterDontConsiderGraphicsImporters = 1L << 2,
    kGetMovieImporterDontConsiderFileOnlyImporters = 1L << 6,
    kGetMovieImporterAutoImportOnly = 1L << 10
};

typedef ComponentInstance MovieImportComponent;
typedef ComponentInstance GraphicsImportComponent;

/* Movie properties kept on the movie: the audio render quality ('audi'/'qual'),
 * whether rate changes preserve pitch ('audi'/'aucp') and the render quality
 * among the standard audio compression properties ('scda'/'qlty'). */
enum {
    kQTAudioPropertyID_RenderQuality = QT_FOUR_CHAR('q', 'u', 'a', 'l'),
    kQTPropertyClass_SCAudio = QT_FOUR_CHAR('s', 'c', 'd', 'a'),
    kQTSCAudioPropertyID_RenderQuality = QT_FOUR_CHAR('q', 'l', 't', 'y')
};

/* Movie controllers: component instances of type 'play', one movie each. */
typedef ComponentInstance MovieController;
typedef Boolean(QT_CALL* MCActionFilterWithRefCon)(MovieController mc, int16_t action, void* params, int32_t refCon);

typedef struct TimeRecord {
    uint32_t valueLow; /* the 64-bit time value, low word first */
    int32_t valueHigh;
    TimeScale scale;
    TimeBase base;
} TimeRecord;
QT_STATIC_ASSERT(sizeof(TimeRecord) == 16, "TimeRecord is 16 bytes");

typedef struct QTStatusStringRecord {
    int32_t stringTypeFlags;
    char* statusString;
} QTStatusStringRecord;
QT_STATIC_ASSERT(sizeof(QTStatusStringRecord) == 8, "QTStatusStringRecord is 8 bytes");

enum {
    mcActionIdle = 1,
    mcActionDraw = 2,
    mcActionActivate = 3,
    mcActionDeactivate = 4,
    mcActionMouseDown = 5,
    mcActionKey = 6,
    mcActionPlay = 8,
    mcActionGoToTime = 12,
    mcActionSetVolume = 14,
    mcActionGetVolume = 15,
    mcActionStep = 18,
    mcActionSetLooping = 21,
    mcActionGetLooping = 22,
    mcActionSetSelectionBegin = 29,
    mcActionSetSelectionDuration = 30,
    mcActionSetKeysEnabled = 32,
    mcActionGetKeysEnabled = 33,
    mcActionSetPlaySelection = 34,
    mcActionGetPlaySelection = 35,
    mcActionSetPlayEveryFrame = 40,
    mcActionGetPlayEveryFrame = 41,
    mcActionGetPlayRate = 42,
    mcActionMovieEdited = 50,
    mcActionGetSelectionBegin = 53,
    mcActionGetSelectionDuration = 54,
    mcActionShowStatusString = 69
};

enum {
    kStatusStringIsURLLink = 1L << 1,
    kStatusStringIsStreamingStatus = 1L << 2,
    kStatusHasCodeNumber = 1L << 3,
    kStatusIsError = 1L << 4
};

/* ---- Offscreen graphics worlds, image compression, media editing, movie files,
 *      standard compression ----------------------------------------------------------------------- */

typedef int16_t QDErr;
typedef uint32_t GWorldFlags;
typedef uint32_t CodecType;
typedef uint32_t CodecQ;
typedef ComponentInstance CompressorComponent;
typedef ComponentInstance CodecComponent;
typedef struct OpaqueRgnHandle** RgnHandle;
typedef int16_t ScriptCode;

enum {
    cDepthErr = -157, /* a pixel depth QuickDraw or the compressor does not take */
    codecErr = -8960,
    noCodecErr = -8961,
    codecSpoolErr = -8966,
    scUserCancelled = 1 /* the standard compression dialog was cancelled */
};

/* Transfer modes of CopyBits. */
enum { srcCopy = 0, ditherCopy = 64 };

/* Compression qualities. */
enum {
    codecMinQuality = 0x000,
    codecLowQuality = 0x100,
    codecNormalQuality = 0x200,
    codecHighQuality = 0x300,
    codecMaxQuality = 0x3FF,
    codecLosslessQuality = 0x400
};

enum {
    kAnimationCodecType = QT_FOUR_CHAR('r', 'l', 'e', ' '),
    kRawCodecType = QT_FOUR_CHAR('r', 'a', 'w', ' '),
    compressorComponentType = QT_FOUR_CHAR('i', 'm', 'c', 'o'),
    decompressorComponentType = QT_FOUR_CHAR('i', 'm', 'd', 'c'),
    StandardCompressionType = QT_FOUR_CHAR('s', 'c', 'd', 'i'),
    StandardCompressionSubType = QT_FOUR_CHAR('i', 'm', 'a', 'g'),
    scSpatialSettingsType = QT_FOUR_CHAR('s', 'p', 't', 'l')
};

/* A colour table: a seed, flags, the number of entries less one, then the
 * entries, each a value and 16-bit red, green and blue. */
#pragma pack(push, 2)
typedef struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
} RGBColor;
typedef struct ColorSpec {
    int16_t value;
    RGBColor rgb;
} ColorSpec;
typedef struct ColorTable {
    int32_t ctSeed;
    int16_t ctFlags;
    int16_t ctSize;
    ColorSpec ctTable[1];
} ColorTable;
typedef ColorTable** CTabHandle;

/* A bit map, and the pixel map that begins like one (rowBytes has its top
 * bit set in a pixel map). baseAddr addresses the top row of bounds. */
typedef struct BitMap {
    Ptr baseAddr;
    int16_t rowBytes;
    Rect bounds;
} BitMap;
typedef struct PixMap {
    Ptr baseAddr;
    int16_t rowBytes;
    Rect bounds;
    int16_t pmVersion;
    int16_t packType;
    int32_t packSize;
    Fixed hRes;
    Fixed vRes;
    int16_t pixelType;
    int16_t pixelSize;
    int16_t cmpCount;
    int16_t cmpSize;
    OSType pixelFormat;
    CTabHandle pmTable;
    void* pmExt;
} PixMap;

/* The standard compression dialog's spatial settings ('sptl'). */
typedef struct SCSpatialSettings {
    CodecType codecType;
    CodecComponent codec;
    int16_t depth;
    CodecQ spatialQuality;
} SCSpatialSettings;
#pragma pack(pop)
QT_STATIC_ASSERT(sizeof(ColorSpec) == 8, "ColorSpec is 8 bytes");
QT_STATIC_ASSERT(sizeof(BitMap) == 14, "BitMap is 14 bytes");
QT_STATIC_ASSERT(sizeof(PixMap) == 50, "PixMap is 50 bytes");
QT_STATIC_ASSERT(sizeof(SCSpatialSettings) == 14, "SCSpatialSettings is 14 bytes");
typedef PixMap** PixMapHandle;
typedef ImageDescription** ImageDescriptionHandle;

/* A graphics port: a black-and-white port holds its bit map at byte 2; a
 * colour port (every offscreen world) holds its pixel map's handle there and
 * its portVersion, top two bits set, where the bit map's rowBytes would be.
 * So &port->portBits is the port's own bit map either way, and CopyBits
 * follows the handle when it meets those two bits. The fields past portRect
 * (regions, patterns, pen and text state) are not modelled. */
#pragma pack(push, 2)
typedef struct GrafPort {
    int16_t device;
    BitMap portBits;
    Rect portRect;
    uint8_t penAndTextState[84];
} GrafPort;
typedef struct CGrafPort {
    int16_t device;
    PixMapHandle portPixMap;
    int16_t portVersion;
    Handle grafVars;
    int16_t chExtra;
    int16_t pnLocHFrac;
    Rect portRect;
    uint8_t penAndTextState[84];
} CGrafPort;
#pragma pack(pop)
QT_STATIC_ASSERT(sizeof(GrafPort) == 108 && offsetof(GrafPort, portBits) == 2, "GrafPort");
QT_STATIC_ASSERT(sizeof(CGrafPort) == 108 && offsetof(CGrafPort, portVersion) == 6, "CGrafPort");
enum { kColorPortVersionBits = 0xC000 };

/* How the pixels of a world lie in memory. Direct-colour worlds are laid out
 * as Windows device-independent bitmaps, so that GDI and the host draw into
 * them in place: 32 bits B, G, R, A; 24 bits B, G, R; 16 bits a little-endian
 * word of 5-5-5 red, green, blue. Indexed worlds (1, 2, 4, 8 bits) pack
 * pixels from the high bits of each byte and use the world's colour table.
 * Rows run top to bottom and are padded to 4 bytes. */
enum {
    k32BGRAPixelFormat = QT_FOUR_CHAR('B', 'G', 'R', 'A'),
    k24BGRPixelFormat = QT_FOUR_CHAR('2', '4', 'B', 'G'),
    k16LE555PixelFormat = QT_FOUR_CHAR('L', '5', '5', '5')
};

/* FlattenMovieDataToDataRef's flags. Saving writes the movie and its samples
 * as one self-contained QuickTime movie file, to what a 'hndl' data reference
 * (the handle receives the file's bytes) or a 'url ' data reference to a
 * local file names. The answer is the saved movie, opened from what was
 * written; null on failure, with GetMoviesError telling why. */
enum {
    flattenAddMovieToDataFork = 1L << 0,
    flattenActiveTracksOnly = 1L << 2,
    flattenDontInterleaveFlatten = 1L << 3,
    flattenForceMovieResourceBeforeMovieData = 1L << 6,
    createMovieFileDeleteCurFile = (int32_t)(1UL << 31),
    smSystemScript = -1
};

#include "qt_operations.h"

#endif
