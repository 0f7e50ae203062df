// Movies, tracks and media: what a movie file describes, with the source its
// samples are read from.
#ifndef QTS_MOVIES_H
#define QTS_MOVIES_H

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "byte_source.h"
#include "data_refs.h"
#include "movie_file.h"

struct MediaRecord {
    struct TrackRecord* track;
    qts::MediaInfo* info;
    bool exists = true;    // a new track has none until NewTrackMedia
    bool editing = false;  // between BeginMediaEdits and EndMediaEdits
};

// A span of the track's time that shows the media from mediaTime on (-1: an
// empty span), in the movie's time scale.
struct TrackEdit {
    TimeValue trackDuration;
    TimeValue mediaTime;
    Fixed rate;
};

struct TrackRecord {
    struct MovieRecord* movie;
    qts::TrackInfo* info;
    MediaRecord media;
    std::vector<TrackEdit> edits;  // none known: the whole media from its start
};

struct MovieRecord {
    qts::MovieInfo info;
    std::unique_ptr<qts::ByteSource> source;
    std::vector<std::unique_ptr<TrackRecord>> tracks;
    int32_t flags = 0;
    qts::DataRef dataRef;  // what it was opened from
    bool active = false;
    int16_t volume = 0;
    int32_t taskCount = 0;
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    // Movie properties set on the movie, by class and id, with their bytes.
    std::map<std::pair<OSType, OSType>, std::vector<uint8_t>> properties;
};

namespace qts {

// Takes the movie that `info` describes, reading its samples from `source`.
Movie AdoptMovie(MovieInfo info, std::unique_ptr<ByteSource> source, int32_t flags, DataRef dataRef);
MovieRecord* FindMovie(Movie movie);
TrackRecord* FindTrack(Track track);
MediaRecord* FindMedia(Media media);
void DisposeMovieRecord(Movie movie);
int32_t LiveMovieCount();
void DisposeAllMovies();

// Services one movie (null: every active movie) as MoviesTask does.
void ServiceMovies(Movie movie);

// A sample description between the machine's byte order and a movie file's:
// the fixed fields of the media type's description are swapped, what
// follows them stays as it is. The same call turns either way.
std::vector<uint8_t> SwapDescriptionOrder(std::vector<uint8_t> bytes, OSType mediaType);

}  // namespace qts

#endif
