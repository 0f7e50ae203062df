/*
 * The QuickTime for Windows declarations that this QuickTime implements,
 * written from QuickTime's documented C interface. Every operation is a cdecl
 * C function whose signature is the documented one; all of them are reached
 * by name through theQuickTimeDispatcher, and a program that links
 * QuickTime.qts may also call them directly.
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
#  define QT_CALL __cdecl
#  ifdef KIVO_BUILDING_QUICKTIME
#    define QT_EXPORT __declspec(dllexport)
#  else
#    define QT_EXPORT __declspec(dllimport)
#  endif
#else
#  define QT_CALL __attribute__((cdecl))
#  define QT_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define QT_EXTERN_C extern "C"
#else
#  define QT_EXTERN_C extern
#endif

#define QT_API(result) QT_EXTERN_C QT_EXPORT result QT_CALL

#ifdef __cplusplus
#  define QT_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#  define QT_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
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
typedef unsigned char Str63[64];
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

typedef struct Point { int16_t v; int16_t h; } Point;
typedef struct Rect { int16_t top; int16_t left; int16_t bottom; int16_t right; } Rect;
QT_STATIC_ASSERT(sizeof(Point) == 4, "Point is 4 bytes");
QT_STATIC_ASSERT(sizeof(Rect) == 8, "Rect is 8 bytes");

/* ---- Memory Manager --------------------------------------------------------- */

QT_API(Handle) NewHandle(Size byteCount);
QT_API(Handle) NewHandleClear(Size byteCount);
QT_API(void) DisposeHandle(Handle h);
QT_API(Size) GetHandleSize(Handle h);
QT_API(void) SetHandleSize(Handle h, Size newSize);
QT_API(void) HLock(Handle h);
QT_API(void) HUnlock(Handle h);
QT_API(SignedByte) HGetState(Handle h);
QT_API(void) HSetState(Handle h, SignedByte flags);
QT_API(void) MoveHHi(Handle h);
QT_API(OSErr) PtrToHand(const void* srcPtr, Handle* dstHndl, Size size);
QT_API(OSErr) PtrAndHand(const void* ptr1, Handle hand2, Size size);
QT_API(OSErr) HandToHand(Handle* theHndl);
QT_API(OSErr) MemError(void);
QT_API(Ptr) NewPtr(Size byteCount);
QT_API(Ptr) NewPtrClear(Size byteCount);
QT_API(void) DisposePtr(Ptr p);
QT_API(Size) GetPtrSize(Ptr p);
QT_API(void) BlockMove(const void* srcPtr, void* destPtr, Size byteCount);
QT_API(void) BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount);

/* HGetState bit: the handle is locked. */
enum { kHandleIsLockedBit = 0x80 };

/* ---- Gestalt ------------------------------------------------------------------ */

enum { gestaltQuickTime = QT_FOUR_CHAR('q', 't', 'i', 'm') };
QT_API(OSErr) Gestalt(OSType selector, int32_t* response);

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

QT_API(OSErr) QTNewAtomContainer(QTAtomContainer* atomData);
QT_API(OSErr) QTDisposeAtomContainer(QTAtomContainer atomData);
QT_API(OSErr) QTInsertChild(QTAtomContainer container, QTAtom parentAtom, QTAtomType atomType,
                            QTAtomID id, int16_t index, int32_t dataSize, void* data,
                            QTAtom* newAtom);
QT_API(QTAtom) QTFindChildByIndex(QTAtomContainer container, QTAtom parentAtom,
                                  QTAtomType atomType, int16_t index, QTAtomID* id);
QT_API(QTAtom) QTFindChildByID(QTAtomContainer container, QTAtom parentAtom,
                               QTAtomType atomType, QTAtomID id, int16_t* index);
QT_API(int16_t) QTCountChildrenOfType(QTAtomContainer container, QTAtom parentAtom,
                                      QTAtomType childType);
QT_API(OSErr) QTGetAtomDataPtr(QTAtomContainer container, QTAtom atom, int32_t* dataSize,
                               Ptr* atomData);
QT_API(OSErr) QTCopyAtomDataToPtr(QTAtomContainer container, QTAtom atom, Boolean sizeOrLessOK,
                                  int32_t maxSize, void* dataPtr, int32_t* actualSize);
QT_API(OSErr) QTSetAtomData(QTAtomContainer container, QTAtom atom, int32_t dataSize,
                            void* atomData);
QT_API(OSErr) QTRemoveAtom(QTAtomContainer container, QTAtom atom);
QT_API(OSErr) QTLockContainer(QTAtomContainer container);
QT_API(OSErr) QTUnlockContainer(QTAtomContainer container);

/* ---- Preferences and access keys -------------------------------------------------- */

QT_API(OSErr) GetQuickTimePreference(OSType preferenceType, QTAtomContainer* preferenceAtom);
QT_API(OSErr) SetQuickTimePreference(OSType preferenceType, QTAtomContainer preferenceAtom);

enum { kQTAccessKeySystemFlag = 1 << 0 };
/* QTGetAccessKeys answers a container with one 'acky' child per key of the
 * type, whose data is the key's bytes. */
enum { kAccessKeyAtomType = QT_FOUR_CHAR('a', 'c', 'k', 'y') };
QT_API(OSErr) QTRegisterAccessKey(ConstStr255Param accessKeyType, int32_t flags, Handle accessKey);
QT_API(OSErr) QTUnregisterAccessKey(ConstStr255Param accessKeyType, int32_t flags,
                                    Handle accessKey);
QT_API(OSErr) QTGetAccessKeys(ConstStr255Param accessKeyType, int32_t flags,
                              QTAtomContainer* keys);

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
 *             after its component instance, in Pascal calling order, so that
 *             params[0] is the LAST parameter and params[n-1] the first. A
 *             parameter narrower than 32 bits (short, Boolean) fills a whole
 *             word, its value in the low-order bits.
 *
 * The component instance itself is _CallComponent's first argument and is not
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
typedef ComponentResult(QT_CALL* ComponentRoutineProcPtr)(ComponentParameters* params,
                                                          Handle storage);

QT_API(Component) FindNextComponent(Component aComponent, ComponentDescription* looking);
QT_API(int32_t) CountComponents(ComponentDescription* looking);
QT_API(OSErr) GetComponentInfo(Component aComponent, ComponentDescription* cd,
                               Handle componentName, Handle componentInfo, Handle componentIcon);
QT_API(ComponentInstance) OpenComponent(Component aComponent);
QT_API(OSErr) OpenAComponent(Component aComponent, ComponentInstance* ci);
QT_API(ComponentInstance) OpenDefaultComponent(OSType componentType, OSType componentSubType);
QT_API(OSErr) OpenADefaultComponent(OSType componentType, OSType componentSubType,
                                    ComponentInstance* ci);
QT_API(OSErr) CloseComponent(ComponentInstance aComponentInstance);
QT_API(int32_t) GetComponentVersion(ComponentInstance ci);
QT_API(OSErr) GetComponentInstanceError(ComponentInstance ci);
QT_API(Handle) GetComponentInstanceStorage(ComponentInstance ci);
QT_API(void) SetComponentInstanceStorage(ComponentInstance ci, Handle storage);
QT_API(Component) RegisterComponent(ComponentDescription* cd,
                                    ComponentRoutineProcPtr componentEntryPoint, int16_t global,
                                    Handle componentName, Handle componentInfo,
                                    Handle componentIcon);
QT_API(OSErr) UnregisterComponent(Component aComponent);

/* The three entries that a QuickTime client binds by name. */
QT_API(void*) theQuickTimeDispatcher(const char* operationName);
QT_API(ComponentResult) _CallComponent(ComponentInstance ci, ComponentParameters* params);
/* Calls func(storage, first parameter, ..., last parameter), each parameter
 * one 32-bit word of params, for up to 16 parameters. */
QT_API(ComponentResult) _CallComponentFunctionWithStorage(Handle storage,
                                                          ComponentParameters* params,
                                                          ProcPtr func);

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
  kDataHCanWrite = 1L << 1
};

enum {
  kDataHSetDataRefSelect = 0x0A,
  kDataHGetDataRefSelect = 0x0B,
  kDataHGetFileSizeSelect = 0x12,
  kDataHSetDataRefExtensionSelect = 0x3C,
  kDataHGetDataRefExtensionSelect = 0x3D
};

/* The record of a 'ptr ' data reference. Extensions attached to the
 * reference follow it in the handle as atoms: a big-endian 32-bit size that
 * counts the 8-byte atom header, a big-endian type, then the extension's bytes. */
typedef struct PointerDataRefRecord {
  void* data;
  Size dataLength;
} PointerDataRefRecord;
QT_STATIC_ASSERT(sizeof(PointerDataRefRecord) == 8, "PointerDataRefRecord is 8 bytes");

QT_API(OSErr) OpenADataHandler(Handle dataRef, OSType dataHandlerSubType, Handle anchorDataRef,
                               OSType anchorDataRefType, TimeBase tb, int32_t flags,
                               ComponentInstance* dh);
QT_API(ComponentResult) DataHSetDataRef(DataHandler dh, Handle dataRef);
QT_API(ComponentResult) DataHGetDataRef(DataHandler dh, Handle* dataRef);
QT_API(ComponentResult) DataHGetFileSize(DataHandler dh, int32_t* fileSize);
QT_API(ComponentResult) DataHSetDataRefExtension(DataHandler dh, Handle extension, OSType idType);
QT_API(ComponentResult) DataHGetDataRefExtension(DataHandler dh, Handle* extension, OSType idType);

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

QT_API(CFTypeRef) CFRetain(CFTypeRef cf);
QT_API(void) CFRelease(CFTypeRef cf);
QT_API(CFIndex) CFGetRetainCount(CFTypeRef cf);
QT_API(CFStringRef) CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                              CFStringEncoding encoding);
QT_API(CFStringRef) CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars,
                                                 CFIndex numChars);
QT_API(CFIndex) CFStringGetLength(CFStringRef theString);
QT_API(Boolean) CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                                   CFStringEncoding encoding);
QT_API(CFURLRef) CFURLCreateWithBytes(CFAllocatorRef allocator, const uint8_t* URLBytes,
                                      CFIndex length, CFStringEncoding encoding, CFURLRef baseURL);

/* ---- Graphics port state ---------------------------------------------------------------------- */

typedef struct OpaqueGrafPtr* CGrafPtr;
typedef CGrafPtr GWorldPtr;
typedef struct OpaqueGDevice** GDHandle;

QT_API(void) GetGWorld(CGrafPtr* port, GDHandle* gdh);
QT_API(void) SetGWorld(CGrafPtr port, GDHandle gdh);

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

enum {
  kQTPropertyNotSupportedErr = -2195,
  kQTPropertyBadValueSizeErr = -2184
};

QT_API(OSErr) EnterMovies(void);
QT_API(void) ExitMovies(void);
QT_API(OSErr) GetMoviesError(void);
QT_API(OSErr) GetMoviesStickyError(void);
QT_API(void) ClearMoviesStickyError(void);

QT_API(OSErr) NewMovieFromDataRef(Movie* m, int16_t flags, int16_t* id, Handle dataRef,
                                  OSType dataRefType);
QT_API(OSErr) NewMovieFromHandle(Movie* theMovie, Handle h, int16_t newMovieFlags,
                                 Boolean* dataRefWasChanged);
QT_API(OSStatus) NewMovieFromProperties(ItemCount inputPropertyCount,
                                        QTNewMoviePropertyElement* inputProperties,
                                        ItemCount outputPropertyCount,
                                        QTNewMoviePropertyElement* outputProperties,
                                        Movie* theMovie);
QT_API(void) DisposeMovie(Movie theMovie);
QT_API(void) MoviesTask(Movie theMovie, int32_t maxMilliSecToUse);

QT_API(TimeScale) GetMovieTimeScale(Movie theMovie);
QT_API(TimeValue) GetMovieDuration(Movie theMovie);
QT_API(int16_t) GetMovieVolume(Movie theMovie);
QT_API(void) SetMovieVolume(Movie theMovie, int16_t volume);
QT_API(Fixed) GetMoviePreferredRate(Movie theMovie);
QT_API(Boolean) GetMovieActive(Movie theMovie);
QT_API(void) SetMovieActive(Movie theMovie, Boolean active);
QT_API(void) GetMovieBox(Movie theMovie, Rect* boxRect);
QT_API(void) GetMovieGWorld(Movie theMovie, CGrafPtr* port, GDHandle* gdh);
QT_API(void) SetMovieGWorld(Movie theMovie, CGrafPtr port, GDHandle gdh);
QT_API(int32_t) GetMovieTrackCount(Movie theMovie);
QT_API(Track) GetMovieIndTrack(Movie theMovie, int32_t index);
QT_API(Track) GetMovieIndTrackType(Movie theMovie, int32_t index, OSType trackType,
                                   int32_t flags);

enum { movieTrackMediaType = 1 << 0 };

QT_API(int32_t) GetTrackID(Track theTrack);
QT_API(Movie) GetTrackMovie(Track theTrack);
QT_API(TimeValue) GetTrackDuration(Track theTrack);
QT_API(int16_t) GetTrackVolume(Track theTrack);
QT_API(void) GetTrackDimensions(Track theTrack, Fixed* width, Fixed* height);
QT_API(Media) GetTrackMedia(Track theTrack);

QT_API(Track) GetMediaTrack(Media theMedia);
QT_API(TimeScale) GetMediaTimeScale(Media theMedia);
QT_API(TimeValue) GetMediaDuration(Media theMedia);
QT_API(void) GetMediaHandlerDescription(Media theMedia, OSType* mediaType, Str255 creatorName,
                                        OSType* creatorManufacturer);
QT_API(int32_t) GetMediaSampleCount(Media theMedia);
QT_API(int32_t) GetMediaSampleDescriptionCount(Media theMedia);
QT_API(void) GetMediaSampleDescription(Media theMedia, int32_t index,
                                       SampleDescriptionHandle descH);
QT_API(OSErr) GetMediaSample(Media theMedia, Handle dataOut, int32_t maxSizeToGrow, int32_t* size,
                             TimeValue time, TimeValue* sampleTime, TimeValue* durationPerSample,
                             SampleDescriptionHandle sampleDescriptionH,
                             int32_t* sampleDescriptionIndex, int32_t maxNumberOfSamples,
                             int32_t* numberOfSamples, int16_t* sampleFlags);


/* ---- Files, aliases, importers and movie controllers ------------------------------------------ */

/* A file specification: a folder (vRefNum, parID) and the leaf name as a
 * Pascal string. Here parID numbers a folder this QuickTime has seen. */
#pragma pack(push, 2)
typedef struct FSSpec {
  int16_t vRefNum;
  int32_t parID;
  Str63 name;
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
QT_STATIC_ASSERT(sizeof(FSSpec) == 70, "FSSpec is 70 bytes");
QT_STATIC_ASSERT(sizeof(FInfo) == 16, "FInfo is 16 bytes");
QT_STATIC_ASSERT(sizeof(AliasRecord) == 6, "AliasRecord is 6 bytes");
typedef AliasRecord** AliasHandle;

enum {
  bdNamErr = -37,
  permErr = -54,
  dirNFErr = -120,
  cantFindHandler = -2003,
  editingNotAllowed = -2052,
  fsRdPerm = 1,
  fsWrPerm = 2,
  fsRdWrPerm = 3,
  rAliasType = QT_FOUR_CHAR('a', 'l', 'i', 's'),
  kQTFileTypeMPEG4 = QT_FOUR_CHAR('m', 'p', 'g', '4'),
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

QT_API(OSErr) NativePathNameToFSSpec(char* inName, FSSpec* outFile, int32_t flags);
QT_API(OSErr) FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo);
QT_API(OSErr) QTNewAlias(const FSSpec* fss, AliasHandle* alias, Boolean minimal);

QT_API(OSErr) OpenMovieFile(const FSSpec* fileSpec, int16_t* resRefNum, SignedByte permission);
QT_API(OSErr) CloseMovieFile(int16_t resRefNum);
QT_API(OSErr) NewMovieFromFile(Movie* theMovie, int16_t resRefNum, int16_t* resId, StringPtr resName,
                               int16_t newMovieFlags, Boolean* dataRefWasChanged);

typedef ComponentInstance MovieImportComponent;
typedef ComponentInstance GraphicsImportComponent;
QT_API(OSErr) GetMovieImporterForDataRef(OSType dataRefType, Handle dataRef, int32_t flags,
                                         Component* importer);
QT_API(OSErr) GetGraphicsImporterForFile(const FSSpec* theFile, ComponentInstance* gi);

/* Movie properties kept on the movie: the audio render quality ('audi'/'qual'),
 * whether rate changes preserve pitch ('audi'/'aucp') and the render quality
 * among the standard audio compression properties ('scda'/'qlty'). */
enum {
  kQTAudioPropertyID_RenderQuality = QT_FOUR_CHAR('q', 'u', 'a', 'l'),
  kQTPropertyClass_SCAudio = QT_FOUR_CHAR('s', 'c', 'd', 'a'),
  kQTSCAudioPropertyID_RenderQuality = QT_FOUR_CHAR('q', 'l', 't', 'y')
};
QT_API(OSStatus) QTSetMovieProperty(Movie inMovie, QTPropertyClass inPropClass, QTPropertyID inPropID,
                                    ByteCount inPropValueSize, const void* inPropValueAddress);
QT_API(OSStatus) QTGetMovieProperty(Movie inMovie, QTPropertyClass inPropClass, QTPropertyID inPropID,
                                    ByteCount inPropValueSize, void* outPropValueAddress,
                                    ByteCount* outPropValueSizeUsed);

/* Movie controllers: component instances of type 'play', one movie each. */
typedef ComponentInstance MovieController;
typedef Boolean(QT_CALL* MCActionFilterWithRefCon)(MovieController mc, int16_t action, void* params,
                                                   int32_t refCon);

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

enum {
  kMCSetMovieSelect = 0x0002,
  kMCGetIndMovieSelect = 0x0005,
  kMCSetActionFilterSelect = 0x0008,
  kMCDoActionSelect = 0x0009,
  kMCSetControllerAttachedSelect = 0x000A,
  kMCIsControllerAttachedSelect = 0x000B,
  kMCGetControllerBoundsRectSelect = 0x0010,
  kMCMovieChangedSelect = 0x0014,
  kMCGetCurrentTimeSelect = 0x0016,
  kMCIdleSelect = 0x001A,
  kMCEnableEditingSelect = 0x001D,
  kMCIsEditingEnabledSelect = 0x001E,
  kMCPasteSelect = 0x0021,
  kMCClearSelect = 0x0022,
  kMCUndoSelect = 0x0023,
  kMCSetActionFilterWithRefConSelect = 0x002D
};

QT_API(MovieController) NewMovieController(Movie theMovie, const Rect* movieRect, int32_t someFlags);
QT_API(void) DisposeMovieController(MovieController mc);
QT_API(ComponentResult) MCSetMovie(MovieController mc, Movie theMovie, void* movieWindow, Point where);
QT_API(Movie) MCGetIndMovie(MovieController mc, int16_t index);
QT_API(ComponentResult) MCDoAction(MovieController mc, int16_t action, void* params);
QT_API(ComponentResult) MCSetActionFilterWithRefCon(MovieController mc, MCActionFilterWithRefCon blob,
                                                    int32_t refCon);
QT_API(ComponentResult) MCSetControllerAttached(MovieController mc, Boolean attach);
QT_API(ComponentResult) MCIsControllerAttached(MovieController mc);
QT_API(ComponentResult) MCGetControllerBoundsRect(MovieController mc, Rect* bounds);
QT_API(ComponentResult) MCMovieChanged(MovieController mc, Movie m);
QT_API(TimeValue) MCGetCurrentTime(MovieController mc, TimeScale* scale);
QT_API(ComponentResult) MCIdle(MovieController mc);
QT_API(ComponentResult) MCEnableEditing(MovieController mc, Boolean enabled);
QT_API(int32_t) MCIsEditingEnabled(MovieController mc);
QT_API(ComponentResult) MCPaste(MovieController mc, Movie srcMovie);
QT_API(ComponentResult) MCClear(MovieController mc);
QT_API(ComponentResult) MCUndo(MovieController mc);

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
  cDepthErr = -157,          /* a pixel depth QuickDraw or the compressor does not take */
  codecErr = -8960,
  noCodecErr = -8961,
  codecSpoolErr = -8966,
  scUserCancelled = 1        /* the standard compression dialog was cancelled */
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
typedef struct RGBColor { uint16_t red; uint16_t green; uint16_t blue; } RGBColor;
typedef struct ColorSpec { int16_t value; RGBColor rgb; } ColorSpec;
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

QT_API(Fixed) FixRatio(int16_t numer, int16_t denom);

QT_API(QDErr) NewGWorld(GWorldPtr* offscreenGWorld, int16_t pixelDepth, const Rect* boundsRect,
                        CTabHandle cTable, GDHandle aGDevice, GWorldFlags flags);
QT_API(void) DisposeGWorld(GWorldPtr offscreenGWorld);
QT_API(PixMapHandle) GetGWorldPixMap(GWorldPtr offscreenGWorld);
QT_API(GDHandle) GetGWorldDevice(GWorldPtr offscreenGWorld);
QT_API(Boolean) LockPixels(PixMapHandle pm);
QT_API(void) UnlockPixels(PixMapHandle pm);
QT_API(Ptr) GetPixBaseAddr(PixMapHandle pm);
QT_API(int32_t) GetPixRowBytes(PixMapHandle pm);
QT_API(const BitMap*) GetPortBitMapForCopyBits(CGrafPtr port);
/* The Windows device context (an HDC) over a world's own pixels; null for a
 * port that has none (indexed and 16-bit worlds, which GDI cannot draw into
 * in this layout). */
QT_API(void*) GetPortHDC(CGrafPtr port);
QT_API(void) CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect,
                      const Rect* dstRect, int16_t mode, RgnHandle maskRgn);
QT_API(OSErr) QDError(void);

QT_API(OSErr) GetMaxCompressionSize(PixMapHandle src, const Rect* srcRect, int16_t colorDepth,
                                    CodecQ quality, CodecType cType, CompressorComponent codec,
                                    int32_t* size);
QT_API(OSErr) CompressImage(PixMapHandle src, const Rect* srcRect, CodecQ quality, CodecType cType,
                            ImageDescriptionHandle desc, Ptr data);

QT_API(Movie) NewMovie(int32_t flags);
QT_API(Track) NewMovieTrack(Movie theMovie, Fixed width, Fixed height, int16_t trackVolume);
QT_API(Media) NewTrackMedia(Track theTrack, OSType mediaType, TimeScale timeScale, Handle dataRef,
                            OSType dataRefType);
QT_API(OSErr) BeginMediaEdits(Media theMedia);
QT_API(OSErr) EndMediaEdits(Media theMedia);
QT_API(OSErr) AddMediaSample(Media theMedia, Handle dataIn, int32_t inOffset, uint32_t size,
                             TimeValue durationPerSample, SampleDescriptionHandle sampleDescriptionH,
                             int32_t numberOfSamples, int16_t sampleFlags, TimeValue* sampleTime);
QT_API(OSErr) InsertMediaIntoTrack(Track theTrack, TimeValue trackStart, TimeValue mediaTime,
                                   TimeValue mediaDuration, Fixed mediaRate);

/* Saving: the movie and its samples as one self-contained QuickTime movie
 * file, written to what a 'hndl' data reference (the handle receives the
 * file's bytes) or a 'url ' data reference to a local file names. The answer
 * is the saved movie, opened from what was written; null on failure, with
 * GetMoviesError telling why. */
enum {
  flattenAddMovieToDataFork = 1L << 0,
  flattenActiveTracksOnly = 1L << 2,
  flattenDontInterleaveFlatten = 1L << 3,
  flattenForceMovieResourceBeforeMovieData = 1L << 6,
  createMovieFileDeleteCurFile = (int32_t)(1UL << 31),
  smSystemScript = -1
};
QT_API(Movie) FlattenMovieDataToDataRef(Movie theMovie, int32_t movieFlattenFlags, Handle dataRef,
                                        OSType dataRefType, OSType creator, ScriptCode scriptTag,
                                        int32_t createMovieFileFlags);

/* The standard compression dialog ('scdi'/'imag'). */
enum {
  kSCRequestImageSettingsSelect = 0x000A,
  kSCGetInfoSelect = 0x0015,
  kSCSetInfoSelect = 0x0016
};
QT_API(ComponentResult) SCRequestImageSettings(ComponentInstance ci);
QT_API(ComponentResult) SCGetInfo(ComponentInstance ci, OSType infoType, void* info);
QT_API(ComponentResult) SCSetInfo(ComponentInstance ci, OSType infoType, void* info);

#endif
