// Saving a movie with its samples as one movie file, where a data reference
// names: into a handle ('hndl') or a local file ('url ' with a file: URL).
// The answer is a new movie opened from what was written, read back as any
// movie file is.
#include <cstdio>
#include <cstring>

#include "data_refs.h"
#include "memory.h"
#include "movie_writer.h"
#include "operation.h"

namespace qts {
namespace {

constexpr OSErr kDuplicateFileName = -48;

bool FileExists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

// Without replace an existing file is refused before it is opened for writing, because "wb" would
// empty it.
OSErr WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, bool replace) {
    if (!replace && FileExists(path)) return kDuplicateFileName;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return ioErr;
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here; its result
    // counts as much as that of fwrite. The file is closed even when the write fell short.
    bool closed = std::fclose(file) == 0;
    return written && closed ? OSErr{noErr} : OSErr{ioErr};
}

OSErr Deliver(const DataRef& ref, const std::vector<uint8_t>& bytes, bool replace) {
    if (ref.type == HandleDataHandlerSubType) {
        Handle target = nullptr;
        // The record holds a Handle value as raw bytes, so its length is checked first and the
        // value is copied out with memcpy.
        if (ref.record.size() < sizeof target) return invalidDataRef;
        std::memcpy(&target, ref.record.data(), sizeof target);
        if (!IsLiveHandle(target)) return nilHandleErr;
        if (OSErr err = ResizeHandle(target, static_cast<Size>(bytes.size()))) return err;
        // *target is read only after the resize, because resizing a handle can move its block.
        if (!bytes.empty()) std::memcpy(*target, bytes.data(), bytes.size());
        return noErr;
    }
    if (ref.type == URLDataHandlerSubType) {
        std::string url(ref.record.begin(), ref.record.end());
        url = url.c_str();  // up to its NUL
        std::string path;
        if (!FileUrlToPath(url, &path)) return couldNotResolveDataRef;
        return WriteFile(path, bytes, replace);
    }
    return noDataHandler;
}

// *saved stays null unless every step succeeds. The file is built in memory, delivered, and then
// parsed from the same bytes, so a sample that cannot be read fails the save before the target is
// touched.
OSErr Flatten(Movie theMovie, int32_t flags, Handle dataRef, OSType dataRefType, int32_t createFlags, Movie* saved) {
    *saved = nullptr;
    MovieRecord* movie = FindMovie(theMovie);
    if (!movie) return invalidMovie;
    if (!IsLiveHandle(dataRef)) return invalidDataRef;
    DataRef ref;
    if (!ParseDataRef(dataRefType, reinterpret_cast<const uint8_t*>(*dataRef),
                      static_cast<size_t>(HandleBytes(dataRef)), &ref))
        return invalidDataRef;
    MovieFileLayout layout;
    layout.movieResourceFirst = (flags & flattenForceMovieResourceBeforeMovieData) != 0;
    std::vector<uint8_t> bytes;
    if (!WriteMovieFile(*movie, layout, &bytes)) return endOfDataReached;
    if (OSErr err = Deliver(ref, bytes, (createFlags & createMovieFileDeleteCurFile) != 0)) return err;
    MovieInfo info;
    // Deliver only borrowed the bytes, so they can now move into the source of the new movie,
    // which reads its samples from them and not from the file or handle just written.
    auto source = OwnedBytes(std::move(bytes));
    if (OSErr err = ReadMovieFile(*source, &info)) return err;
    *saved = AdoptMovie(std::move(info), std::move(source), newMovieActive, ref);
    return noErr;
}

}  // namespace
}  // namespace qts

QT_API(Movie)
FlattenMovieDataToDataRef(Movie theMovie, int32_t movieFlattenFlags, Handle dataRef, OSType dataRefType, OSType creator,
                          ScriptCode scriptTag, int32_t createMovieFileFlags) {
    (void)creator;  // a file here has no creator
    (void)scriptTag;
    return qts::Operation(qts::ErrorFamily::kMovies, Movie{nullptr}, [&] {
        Movie saved = nullptr;
        // The function returns a movie and no error code, so the reason for a null result is
        // passed on only through the movies error.
        qts::SetMoviesError(
            qts::Flatten(theMovie, movieFlattenFlags, dataRef, dataRefType, createMovieFileFlags, &saved));
        return saved;
    });
}
