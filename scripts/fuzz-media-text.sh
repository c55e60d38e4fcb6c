#!/usr/bin/env bash
# Fuzzes the media song readers (MP3 tags and LRC lyrics): builds fuzz_media_text with clang in
# build-fuzz/ and runs libFuzzer for a while.
#   scripts/fuzz-media-text.sh [seconds]          (default 60)
#   scripts/fuzz-media-text.sh --ctest [seconds]  runs only when CI is set or ZELVIO_RUN_FUZZ=1,
#                                                 otherwise exits 77 (ctest reports it skipped)
# A finding stops the run with a non-zero status; the input is kept in build-fuzz/fuzz-media/.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/fuzz-common.sh fuzz-media-text "$@"
fuzz_build fuzz_media_text

work="$build/fuzz-media"
mkdir -p "$work/corpus" "$work/seeds"
# Seeds: a tagged tail with a Lyrics3 block (first byte odd) and an LRC text (even).
printf '\001%s' "$(printf 'LYRICSBEGININD00002LYR00024[00:01.00]a <00:01.50>b000050LYRICS200TAGtitle')" \
    > "$work/seeds/tags"
# A tag whose fields are all empty: its info box is empty, not "No Info".
{ printf '\001TAG'; head -c 125 /dev/zero; } > "$work/seeds/blank-tag"
printf '\000{++:--}-500\r\n[00:01.00]Hello <00:02.00>world\r\n[ar:x]\nplain\r' > "$work/seeds/lrc"
"$build/bin/fuzz_media_text" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "$work/seeds"
