// The importer components and the two calls that find one for a file:
// GetMovieImporterForDataRef and GetGraphicsImporterForFile.
#include "importers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components.h"
#include "data_refs.h"
#include "file_kinds.h"
#include "file_specs.h"
#include "memory.h"
#include "operation.h"

namespace qts {
namespace {

// Movie importers that read a picture through its graphics importer carry
// the graphics importers' type as their manufacturer.
constexpr OSType kThroughGraphicsImporter = GraphicsImporterComponentType;
constexpr int32_t kImporterVersion = 0x00070000;

// Every importer reads one file type, which is also its subtype.
struct Importer {
    OSType type;
    OSType fileType;
    OSType manufacturer;
    const char* name;
};

const Importer kImporters[] = {
    {MovieImportType, MovieFileType, kQuickTimeManufacturer, "QuickTime Movie Importer"},
    {MovieImportType, kQTFileTypeMP4, kQuickTimeManufacturer, "MPEG-4 Movie Importer"},
    {MovieImportType, kQTFileTypePNG, kThroughGraphicsImporter, "PNG Image Movie Importer"},
    {MovieImportType, kQTFileTypeJPEG, kThroughGraphicsImporter, "JPEG Image Movie Importer"},
    {MovieImportType, kQTFileTypeGIF, kThroughGraphicsImporter, "GIF Image Movie Importer"},
    {MovieImportType, kQTFileTypeBMP, kThroughGraphicsImporter, "BMP Image Movie Importer"},
    {GraphicsImporterComponentType, kQTFileTypePNG, kQuickTimeManufacturer, "PNG Graphics Importer"},
    {GraphicsImporterComponentType, kQTFileTypeJPEG, kQuickTimeManufacturer, "JPEG Graphics Importer"},
    {GraphicsImporterComponentType, kQTFileTypeGIF, kQuickTimeManufacturer, "GIF Graphics Importer"},
    {GraphicsImporterComponentType, kQTFileTypeBMP, kQuickTimeManufacturer, "BMP Graphics Importer"},
};

// Importers here keep no state: an instance only has to open and close.
ComponentResult QT_CALL ImporterEntry(ComponentParameters* params, Handle storage) {
    (void)storage;
    switch (params->what) {
        case kComponentOpenSelect:
        case kComponentCloseSelect: return noErr;
        case kComponentCanDoSelect: {
            int32_t selector = FirstParameter(params);
            return selector >= kComponentUnregisterSelect && selector <= kComponentOpenSelect;
        }
        default: break;
    }
    ComponentResult standard;
    if (AnswerStandardRequest(params, kImporterVersion, &standard)) return standard;
    return badComponentSelector;
}

// The first registered component of the type that reads this file type.
Component FindImporter(OSType type, OSType fileType, bool allowGraphicsBased) {
    ComponentDescription looking{type, fileType, 0, 0, 0};
    for (Component c = FindNext(nullptr, &looking); c; c = FindNext(c, &looking)) {
        bool graphicsBased = FindComponentRecord(c)->description.componentManufacturer == kThroughGraphicsImporter;
        if (allowGraphicsBased || !graphicsBased) return c;
    }
    return nullptr;
}

OSErr HeadOfDataRef(OSType dataRefType, Handle dataRef, std::vector<uint8_t>* head) {
    if (!IsLiveHandle(dataRef)) return nilHandleErr;
    if (dataRefType == rAliasType) {
        std::string path;
        if (!AliasPath(dataRef, &path)) return invalidDataRef;
        return ReadFileHead(path, head) ? OSErr{noErr} : OSErr{fnfErr};
    }
    DataRef ref;
    if (!IsKnownDataRefType(dataRefType)) return noDataHandler;
    if (!ParseDataRef(dataRefType, reinterpret_cast<const uint8_t*>(*dataRef),
                      static_cast<size_t>(HandleBytes(dataRef)), &ref))
        return invalidDataRef;
    std::unique_ptr<ByteSource> source;
    if (OSErr err = OpenDataRefSource(ref, &source)) return err;
    head->assign(static_cast<size_t>(std::min<uint64_t>(source->Size(), 64)), 0);
    return source->Read(0, head->data(), head->size()) ? OSErr{noErr} : OSErr{ioErr};
}

OSErr FindMovieImporter(OSType dataRefType, Handle dataRef, int32_t flags, Component* importer) {
    if (!importer) return paramErr;
    *importer = nullptr;
    std::vector<uint8_t> head;
    if (OSErr err = HeadOfDataRef(dataRefType, dataRef, &head)) return err;
    OSType fileType = RecognizedFileType(head);
    bool graphicsToo = (flags & kGetMovieImporterDontConsiderGraphicsImporters) == 0;
    *importer = fileType != 0 ? FindImporter(MovieImportType, fileType, graphicsToo) : nullptr;
    return *importer ? OSErr{noErr} : OSErr{cantFindHandler};
}

OSErr OpenGraphicsImporter(const FSSpec* file, ComponentInstance* gi) {
    if (!gi) return paramErr;
    *gi = nullptr;
    std::string path;
    if (!FileSpecPath(file, &path)) return paramErr;
    if (KindOfPath(path) != PathKind::kFile) return fnfErr;
    std::vector<uint8_t> head;
    if (!ReadFileHead(path, &head)) return ioErr;
    OSType fileType = RecognizedFileType(head);
    Component importer = fileType != 0 ? FindImporter(GraphicsImporterComponentType, fileType, true) : nullptr;
    return importer ? OpenInstance(importer, gi) : OSErr{cantFindHandler};
}

}  // namespace

void RegisterImporterComponents() {
    for (const Importer& importer : kImporters) {
        ComponentDescription description{importer.type, importer.fileType, importer.manufacturer, 0, 0};
        RegisterComponentEntry(description, &ImporterEntry, importer.name, "", true);
    }
}

}  // namespace qts

QT_API(OSErr) GetMovieImporterForDataRef(OSType dataRefType, Handle dataRef, int32_t flags, Component* importer) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::FindMovieImporter(dataRefType, dataRef, flags, importer); });
}

QT_API(OSErr) GetGraphicsImporterForFile(const FSSpec* theFile, ComponentInstance* gi) {
    return qts::Operation(qts::ErrorFamily::kNone, OSErr{memFullErr},
                          [&] { return qts::OpenGraphicsImporter(theFile, gi); });
}
