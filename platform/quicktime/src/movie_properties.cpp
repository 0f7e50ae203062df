// QTSetMovieProperty and QTGetMovieProperty over the properties a movie keeps.
#include "movie_properties.h"

#include <cstring>

#include "movies.h"
#include "operation.h"

namespace qts {
namespace {

// One property that may be kept on a movie, with the exact byte size its value must have.
struct KeptProperty {
    QTPropertyClass propClass;
    QTPropertyID propID;
    size_t size;
};

const KeptProperty kKeptProperties[] = {
    {kQTPropertyClass_Audio, kQTAudioPropertyID_RenderQuality, 4},
    {kQTPropertyClass_Audio, kQTAudioPropertyID_RateChangesPreservePitch, 1},
    {kQTPropertyClass_SCAudio, kQTSCAudioPropertyID_RenderQuality, 4},
};

// Returns a pointer into the static table, so it stays valid and needs no release, or null for a
// pair not listed. The class counts as much as the ID: the audio and SCAudio render qualities are
// two separate entries.
const KeptProperty* FindKept(QTPropertyClass propClass, QTPropertyID propID) {
    for (const KeptProperty& kept : kKeptProperties)
        if (kept.propClass == propClass && kept.propID == propID) return &kept;
    return nullptr;
}

// Copies a kept value out. The buffer may be larger than the value, unlike on setting, where the
// size must be exact: an 8-byte buffer takes a 4-byte value and *used says 4. The outputs are
// written only on success, and used may be null.
OSStatus ReadProperty(Movie movie, QTPropertyClass propClass, QTPropertyID propID, ByteCount size, void* value,
                      ByteCount* used) {
    MovieRecord* record = FindMovie(movie);
    if (!record) return invalidMovie;
    if (!FindKept(propClass, propID)) return kQTPropertyNotSupportedErr;
    auto found = record->properties.find({propClass, propID});
    if (found == record->properties.end()) return kQTPropertyNotSupportedErr;  // never set: nothing to read
    if (!value || size < found->second.size()) return kQTPropertyBadValueSizeErr;
    std::memcpy(value, found->second.data(), found->second.size());
    if (used) *used = static_cast<ByteCount>(found->second.size());
    return noErr;
}

}  // namespace

OSStatus KeepMovieProperty(Movie movie, QTPropertyClass propClass, QTPropertyID propID, const void* value,
                           size_t size) {
    MovieRecord* record = FindMovie(movie);
    if (!record) return invalidMovie;
    const KeptProperty* kept = FindKept(propClass, propID);
    if (!kept) return kQTPropertyNotSupportedErr;
    if (!value || size != kept->size) return kQTPropertyBadValueSizeErr;
    const auto* bytes = static_cast<const uint8_t*>(value);
    // Replaces the value of an earlier call. The bytes are copied, so the caller's buffer need not
    // outlive the call.
    record->properties[{propClass, propID}].assign(bytes, bytes + size);
    return noErr;
}

}  // namespace qts

QT_API(OSErr)
QTSetMovieProperty(Movie inMovie, QTPropertyClass inPropClass, QTPropertyID inPropID, ByteCount inPropValueSize,
                   const void* inPropValueAddress) {
    return qts::Operation(qts::ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        auto err = static_cast<OSErr>(
            qts::KeepMovieProperty(inMovie, inPropClass, inPropID, inPropValueAddress, inPropValueSize));
        qts::SetMoviesError(err);
        return err;
    });
}

QT_API(OSErr)
QTGetMovieProperty(Movie inMovie, QTPropertyClass inPropClass, QTPropertyID inPropID, ByteCount inPropValueSize,
                   void* outPropValueAddress, ByteCount* outPropValueSizeUsed) {
    return qts::Operation(qts::ErrorFamily::kMovies, OSErr{memFullErr}, [&] {
        auto err = static_cast<OSErr>(qts::ReadProperty(inMovie, inPropClass, inPropID, inPropValueSize,
                                                        outPropValueAddress, outPropValueSizeUsed));
        // Success is passed on here too, not just failures.
        qts::SetMoviesError(err);
        return err;
    });
}
