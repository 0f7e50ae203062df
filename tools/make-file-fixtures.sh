#!/bin/sh
# Makes the small files that the FolderItem tests ask QuickTime about: a
# picture in each of two formats, an MPEG-4 movie, a text file, an empty
# file and a movie cut short. Run by hand when a fixture changes; the
# outputs are checked in.
set -eu

here=$(dirname "$0")
out=${1:-$here/../tests/fixtures/files}
movies=$here/../tests/fixtures/movies
mkdir -p "$out"

ff() { ffmpeg -nostdin -v error -y -fflags +bitexact "$@"; }

# One 16x16 frame of the test pattern, as PNG and as JPEG.
ff -f lavfi -i testsrc=size=16x16:rate=1:duration=1 -frames:v 1 -flags +bitexact "$out/picture.png"
ff -f lavfi -i testsrc=size=16x16:rate=1:duration=1 -frames:v 1 -flags +bitexact "$out/picture.jpg"

# An MPEG-4 file (brand 'isom'), three 16x16 frames of MPEG-4 Part 2 video.
ff -f lavfi -i testsrc=size=16x16:rate=10:duration=0.3 -c:v mpeg4 -flags +bitexact "$out/clip.mp4"

printf 'This is a text file, not a movie or a picture.\n' > "$out/notes.txt"
: > "$out/empty.bin"

# The first half of a movie: its header is there, its movie atom is not.
size=$(wc -c < "$movies/animation-rle.mov")
head -c $((size / 2)) "$movies/animation-rle.mov" > "$out/truncated.mov"
