#!/bin/sh
# Makes the small QuickTime movies that the QuickTime substitute's tests open,
# and writes beside each one what ffprobe reads from it (NAME.mov.figures), so
# that the tests compare the substitute's answers with an independent reader.
# Run by hand when a fixture changes; the outputs are checked in.
set -eu

out=${1:-$(dirname "$0")/../tests/fixtures/movies}
mkdir -p "$out"

ff() { ffmpeg -nostdin -v error -y -fflags +bitexact "$@"; }

# Animation ('rle '), three 16x16 frames at 10 frames a second.
ff -f lavfi -i testsrc=size=16x16:rate=10:duration=0.3 \
   -c:v qtrle -flags +bitexact "$out/animation-rle.mov"

# The same with the movie atom before the media data, so that a cut file
# keeps its movie atom and loses sample bytes instead.
ff -f lavfi -i testsrc=size=16x16:rate=10:duration=0.3 \
   -c:v qtrle -flags +bitexact -movflags +faststart "$out/animation-rle-faststart.mov"

# Uncompressed RGB ('raw '), three 16x12 frames at 5 frames a second.
ff -f lavfi -i testsrc=size=16x12:rate=5:duration=0.6 \
   -c:v rawvideo -pix_fmt rgb24 -flags +bitexact "$out/raw-rgb.mov"

# Animation video with a 16-bit big-endian mono sound track ('twos').
ff -f lavfi -i testsrc=size=16x16:rate=10:duration=0.2 \
   -f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.2 \
   -c:v qtrle -c:a pcm_s16be -shortest -flags +bitexact "$out/animation-with-sound.mov"

for movie in "$out"/*.mov; do
  {
    # The movie header's time scale is not among ffprobe's fields; its
    # trace log prints it while it reads the movie header atom.
    ffprobe -v trace "$movie" 2>&1 | sed -n 's/.*\] time scale = \([0-9]*\)$/movie.time_scale=\1/p' | head -n 1
    echo "file.size=$(wc -c < "$movie" | tr -d ' ')"
    ffprobe -v error -of flat \
      -show_entries format=duration,nb_streams:stream=index,codec_type,codec_tag_string,time_base,duration_ts,width,height,nb_frames,sample_rate,channels,bits_per_sample \
      "$movie"
  } > "$movie.figures"
done
