/*
 * Keeps the list of live movies and answers the exported movie, track and media calls from it.
 * AdoptMovie builds a record that owns the parsed description, the sample source and the track
 * records, and the reference a caller holds is the address of such a record. The accessors hand
 * that reference to WithMovie, WithTrack or WithMedia, which search the live list, set the movies
 * error and run their body only on a record that was found. Disposal empties a record and moves it
 * to a second list, so a stale reference cannot match a newer movie until DisposeAllMovies frees
 * both lists.
 */
#include "movies.h"

#include <algorithm>

#include "graphics_port.h"
#include "lifetimes.h"
#include "operation.h"

namespace qts {
namespace {

// Records are held by pointer, so growing or erasing in the vector never moves a record that
// callers refer to by address.
std::vector<std::unique_ptr<MovieRecord>>& Movies() {
    static std::vector<std::unique_ptr<MovieRecord>> movies;
    return movies;
}

// Disposed movies, their tracks and media, without the bytes they read.
std::vector<std::unique_ptr<MovieRecord>>& RetiredMovies() {
    static std::vector<std::unique_ptr<MovieRecord>> movies;
    return movies;
}

// Callers check that the movie is active first; an inactive one is neither counted nor made to
// change the current port.
void Service(MovieRecord* movie) {
    ++movie->taskCount;
    MakeCurrent(MovieDrawingPort(), MainDevice());
}

}  // namespace

// The description must already sit in the record before the loop takes addresses inside it. Track
// and media records point into info.tracks, so that vector must not grow, shrink or be replaced
// while the tracks are in use.
Movie AdoptMovie(MovieInfo info, std::unique_ptr<ByteSource> source, int32_t flags, DataRef dataRef) {
    auto movie = std::make_unique<MovieRecord>();
    movie->info = std::move(info);
    movie->source = std::move(source);
    movie->flags = flags;
    movie->dataRef = std::move(dataRef);
    movie->active = (flags & newMovieActive) != 0;
    // The playing volume starts as the file's preferred one and is separate from then on:
    // SetMovieVolume leaves info untouched.
    movie->volume = movie->info.preferredVolume;
    movie->port = CurrentPort();
    movie->device = CurrentDevice();
    for (TrackInfo& track : movie->info.tracks) {
        auto record =
            std::make_unique<TrackRecord>(TrackRecord{movie.get(), &track, MediaRecord{nullptr, &track.media}, {}});
        // The media is a member of the track record, so its back pointer can only be set once the
        // track record has its final heap address.
        record->media.track = record.get();
        movie->tracks.push_back(std::move(record));
    }
    Movie result = movie.get();
    Movies().push_back(std::move(movie));
    return result;
}

// Compares addresses without reading through the reference, so a disposed or made-up pointer can
// be passed in. Only a match in the live list is returned directly; everything else, null
// included, is left to Checked with no record.
MovieRecord* FindMovie(Movie movie) {
    for (auto& live : Movies())
        if (live.get() == movie) return live.get();
    return Checked<MovieRecord>(nullptr, ObjectKind::kMovie, movie);
}

TrackRecord* FindTrack(Track track) {
    for (auto& movie : Movies())
        for (auto& live : movie->tracks)
            if (live.get() == track) return live.get();
    return Checked<TrackRecord>(nullptr, ObjectKind::kTrack, track);
}

// Media have no list of their own and are found through their tracks. One whose exists flag is
// still false is passed over, so its address does not yet count as a media reference.
MediaRecord* FindMedia(Media media) {
    for (auto& movie : Movies())
        for (auto& track : movie->tracks)
            if (&track->media == media && track->media.exists) return &track->media;
    return Checked<MediaRecord>(nullptr, ObjectKind::kMedia, media);
}

// Does nothing for a movie that is not in the live list, so a second disposal of the same
// reference is harmless.
void DisposeMovieRecord(Movie movie) {
    auto& movies = Movies();
    auto found = std::find_if(movies.begin(), movies.end(), [&](const auto& live) { return live.get() == movie; });
    if (found == movies.end()) return;
    // What stays is the records' shells, so that the movie's, its tracks' and
    // their media's addresses stay taken; what they held goes.
    MovieRecord& retired = **found;
    // The source is released now, while the shell may stay until DisposeAllMovies.
    retired.source.reset();
    retired.info = MovieInfo{};
    retired.dataRef = DataRef{};
    retired.properties.clear();
    for (auto& track : retired.tracks) {
        // Clearing info above destroyed the TrackInfo and MediaInfo these pointed to. The find
        // functions search live movies only, so accessors do not meet these nulls.
        track->info = nullptr;
        track->media.info = nullptr;
        track->edits.clear();
    }
    // The record has to be moved out before the erase, which would otherwise destroy it and free
    // its address for reuse.
    RetiredMovies().push_back(std::move(*found));
    movies.erase(found);
}

int32_t LiveMovieCount() { return static_cast<int32_t>(Movies().size()); }

// Frees the retired shells too, so addresses handed out earlier may be used again by movies
// adopted later.
void DisposeAllMovies() {
    Movies().clear();
    RetiredMovies().clear();
}

void ServiceMovies(Movie movie) {
    if (movie) {
        MovieRecord* record = FindMovie(movie);
        if (record && record->active) Service(record);
        return;
    }
    for (auto& live : Movies())
        if (live->active) Service(live.get());
}

}  // namespace qts

namespace {

// The Movie Toolbox's accessors record their outcome as the last movies
// error: invalidMovie (or invalidTrack, invalidMedia) for a reference that
// is not one, noErr otherwise.
template <class Result, class Find, class Body>
Result WithRecord(Find&& find, OSErr notOne, Result fallback, Body&& body) {
    // The error is set before the body runs, so a body can replace noErr with its own error, as
    // GetMovieIndTrack does. The lookup also runs inside Accessor, so an exception from either
    // step gives the fallback.
    return qts::Accessor(fallback, [&] {
        auto* record = find();
        qts::SetMoviesError(record ? OSErr{noErr} : notOne);
        return record ? body(*record) : fallback;
    });
}

template <class Result, class Body>
Result WithMovie(Movie movie, Result fallback, Body&& body) {
    return WithRecord([&] { return qts::FindMovie(movie); }, invalidMovie, fallback, body);
}

template <class Result, class Body>
Result WithTrack(Track track, Result fallback, Body&& body) {
    return WithRecord([&] { return qts::FindTrack(track); }, invalidTrack, fallback, body);
}

template <class Result, class Body>
Result WithMedia(Media media, Result fallback, Body&& body) {
    return WithRecord([&] { return qts::FindMedia(media); }, invalidMedia, fallback, body);
}

// The tracks of a movie whose media is of one type.
std::vector<TrackRecord*> TracksOfType(MovieRecord& movie, OSType type) {
    std::vector<TrackRecord*> tracks;
    for (auto& track : movie.tracks)
        if (track->info->media.handlerType == type) tracks.push_back(track.get());
    return tracks;
}

}  // namespace

QT_API(OSErr) EnterMovies(void) {
    qts::SetMoviesError(noErr);
    return noErr;
}

QT_API(void) ExitMovies(void) {}

QT_API(void) DisposeMovie(Movie theMovie) {
    // The zero is a dummy result: WithRecord returns a value, so void functions pass 0 and return
    // 0 from their body.
    WithMovie(theMovie, 0, [&](MovieRecord&) {
        qts::DisposeMovieRecord(theMovie);
        return 0;
    });
}

QT_API(void) MoviesTask(Movie theMovie, int32_t maxMilliSecToUse) {
    (void)maxMilliSecToUse;  // servicing here takes no measurable time
    // Does not go through WithMovie, because a null movie is valid here and means every active
    // movie.
    qts::Accessor([&] {
        qts::SetMoviesError(noErr);
        qts::ServiceMovies(theMovie);
    });
}

QT_API(TimeScale) GetMovieTimeScale(Movie theMovie) {
    return WithMovie(theMovie, TimeScale{0}, [](MovieRecord& m) { return m.info.timeScale; });
}

QT_API(TimeValue) GetMovieDuration(Movie theMovie) {
    return WithMovie(theMovie, TimeValue{0}, [](MovieRecord& m) { return m.info.duration; });
}

QT_API(int16_t) GetMovieVolume(Movie theMovie) {
    return WithMovie(theMovie, int16_t{0}, [](MovieRecord& m) { return m.volume; });
}

QT_API(void) SetMovieVolume(Movie theMovie, int16_t volume) {
    WithMovie(theMovie, 0, [&](MovieRecord& m) {
        m.volume = volume;
        return 0;
    });
}

QT_API(Fixed) GetMoviePreferredRate(Movie theMovie) {
    return WithMovie(theMovie, Fixed{0}, [](MovieRecord& m) { return m.info.preferredRate; });
}

QT_API(Boolean) GetMovieActive(Movie theMovie) {
    return WithMovie(theMovie, Boolean{0}, [](MovieRecord& m) { return Boolean{m.active}; });
}

QT_API(void) SetMovieActive(Movie theMovie, Boolean active) {
    WithMovie(theMovie, 0, [&](MovieRecord& m) {
        m.active = active != 0;
        return 0;
    });
}

// The box that holds every visual track, at the movie's origin.
QT_API(void) GetMovieBox(Movie theMovie, Rect* boxRect) {
    WithMovie(theMovie, 0, [&](MovieRecord& m) {
        if (!boxRect) return 0;
        // Width and height are maximized separately: tracks of 320x100 and 200x240 give a box of
        // 320x240. The values are 16.16 fixed point, so the shift drops the fraction and 320.5
        // becomes 320. A movie without tracks gives an empty box.
        Fixed width = 0, height = 0;
        for (auto& track : m.tracks) {
            width = std::max(width, track->info->width);
            height = std::max(height, track->info->height);
        }
        *boxRect = Rect{0, 0, static_cast<int16_t>(height >> 16), static_cast<int16_t>(width >> 16)};
        return 0;
    });
}

QT_API(void) GetMovieGWorld(Movie theMovie, CGrafPtr* port, GDHandle* gdh) {
    WithMovie(theMovie, 0, [&](MovieRecord& m) {
        if (port) *port = m.port;
        if (gdh) *gdh = m.device;
        return 0;
    });
}

QT_API(void) SetMovieGWorld(Movie theMovie, CGrafPtr port, GDHandle gdh) {
    WithMovie(theMovie, 0, [&](MovieRecord& m) {
        // A null port selects the current port together with the current device, and gdh is then
        // ignored. With a port given, gdh is stored as it is, even when null.
        m.port = port ? port : qts::CurrentPort();
        m.device = port ? gdh : qts::CurrentDevice();
        return 0;
    });
}

QT_API(int32_t) GetMovieTrackCount(Movie theMovie) {
    return WithMovie(theMovie, int32_t{0}, [](MovieRecord& m) { return static_cast<int32_t>(m.tracks.size()); });
}

QT_API(Track) GetMovieIndTrack(Movie theMovie, int32_t index) {
    return WithMovie(theMovie, Track{nullptr}, [&](MovieRecord& m) -> Track {
        // Indexes count from 1: with three tracks, 1 to 3 are accepted and become elements 0 to 2,
        // while 0 and 4 give badTrackIndex.
        if (index < 1 || index > static_cast<int32_t>(m.tracks.size())) {
            qts::SetMoviesError(badTrackIndex);
            return nullptr;
        }
        return m.tracks[static_cast<size_t>(index - 1)].get();
    });
}

QT_API(Track) GetMovieIndTrackType(Movie theMovie, int32_t index, OSType trackType, int32_t flags) {
    (void)flags;  // tracks are matched by media type, the one kind this QuickTime knows
    return WithMovie(theMovie, Track{nullptr}, [&](MovieRecord& m) -> Track {
        // The index counts matching tracks only. In a movie with sound, video and sound tracks,
        // index 2 for sound is the movie's third track.
        std::vector<TrackRecord*> tracks = TracksOfType(m, trackType);
        if (index < 1 || index > static_cast<int32_t>(tracks.size())) {
            qts::SetMoviesError(badTrackIndex);
            return nullptr;
        }
        return tracks[static_cast<size_t>(index - 1)];
    });
}

QT_API(int32_t) GetTrackID(Track theTrack) {
    return WithTrack(theTrack, int32_t{0}, [](TrackRecord& t) { return t.info->id; });
}

QT_API(Movie) GetTrackMovie(Track theTrack) {
    return WithTrack(theTrack, Movie{nullptr}, [](TrackRecord& t) { return t.movie; });
}

QT_API(TimeValue) GetTrackDuration(Track theTrack) {
    return WithTrack(theTrack, TimeValue{0}, [](TrackRecord& t) { return t.info->duration; });
}

QT_API(int16_t) GetTrackVolume(Track theTrack) {
    return WithTrack(theTrack, int16_t{0}, [](TrackRecord& t) { return t.info->volume; });
}

QT_API(void) GetTrackDimensions(Track theTrack, Fixed* width, Fixed* height) {
    WithTrack(theTrack, 0, [&](TrackRecord& t) {
        // Either output may be null when the caller wants only the other.
        if (width) *width = t.info->width;
        if (height) *height = t.info->height;
        return 0;
    });
}

QT_API(Media) GetTrackMedia(Track theTrack) {
    return WithTrack(theTrack, Media{nullptr}, [](TrackRecord& t) { return &t.media; });
}

QT_API(Track) GetMediaTrack(Media theMedia) {
    return WithMedia(theMedia, Track{nullptr}, [](MediaRecord& m) { return m.track; });
}

QT_API(TimeScale) GetMediaTimeScale(Media theMedia) {
    return WithMedia(theMedia, TimeScale{0}, [](MediaRecord& m) { return m.info->timeScale; });
}

QT_API(TimeValue) GetMediaDuration(Media theMedia) {
    return WithMedia(theMedia, TimeValue{0}, [](MediaRecord& m) { return m.info->duration; });
}

QT_API(void)
GetMediaHandlerDescription(Media theMedia, OSType* mediaType, Str255 creatorName, OSType* creatorManufacturer) {
    WithMedia(theMedia, 0, [&](MediaRecord& m) {
        // Each output is optional. The name is copied as stored and its length is not compared
        // with the buffer, so creatorName needs room for all of handlerName.
        if (mediaType) *mediaType = m.info->handlerType;
        if (creatorManufacturer) *creatorManufacturer = m.info->handlerManufacturer;
        if (creatorName) std::copy(m.info->handlerName.begin(), m.info->handlerName.end(), creatorName);
        return 0;
    });
}

QT_API(int32_t) GetMediaSampleCount(Media theMedia) {
    return WithMedia(theMedia, int32_t{0}, [](MediaRecord& m) { return static_cast<int32_t>(m.info->samples.size()); });
}

QT_API(int32_t) GetMediaSampleDescriptionCount(Media theMedia) {
    return WithMedia(theMedia, int32_t{0},
                     [](MediaRecord& m) { return static_cast<int32_t>(m.info->descriptions.size()); });
}
