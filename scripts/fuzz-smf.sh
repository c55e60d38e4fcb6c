#!/usr/bin/env bash
# Fuzzes the MIDI file reader: builds fuzz_smf with clang in build-fuzz/, writes a seed corpus
# with SmfWriter and runs libFuzzer for a while.
#   scripts/fuzz-smf.sh [seconds]          (default 60)
#   scripts/fuzz-smf.sh --ctest [seconds]  runs only when CI is set or ZELVIO_RUN_FUZZ=1,
#                                          otherwise exits 77 (ctest reports it skipped)
# A finding stops the run with a non-zero status; the input is kept in build-fuzz/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/fuzz-common.sh fuzz-smf "$@"
fuzz_build fuzz_smf smf_seed_corpus

work="$build/fuzz"
mkdir -p "$work/corpus" "$work/seeds"
"$build/bin/smf_seed_corpus" "$work/seeds"
# New inputs go to corpus/ (kept between runs); seeds/ is rewritten each time.
"$build/bin/fuzz_smf" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "$work/seeds"
