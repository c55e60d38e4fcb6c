# Sourced by the fuzz scripts: `source scripts/fuzz-common.sh <name> "$@"` reads the arguments
# ([--ctest] [seconds], default 60) into $seconds, ends a --ctest run with 77 (skipped) unless
# CI is set or ZELVIO_RUN_FUZZ=1, and defines fuzz_build, which builds the given targets with
# clang in $build (build-fuzz/).
fuzz_name=$1
shift
seconds=60
gated=0
for arg in "$@"; do
    case "$arg" in
        --ctest) gated=1 ;;
        *) seconds="$arg" ;;
    esac
done
if [ "$gated" = 1 ] && [ -z "${CI:-}" ] && [ "${ZELVIO_RUN_FUZZ:-0}" != 1 ]; then
    echo "$fuzz_name: skipped (set CI or ZELVIO_RUN_FUZZ=1 to run it)"
    exit 77
fi

build=build-fuzz
fuzz_build() {
    local jobs
    jobs=$(nproc)
    if [ "$jobs" -gt 8 ]; then jobs=8; fi
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DZELVIO_FUZZ=ON -DZELVIO_TESTS=OFF -DZELVIO_BENCH=OFF
    fi
    cmake --build "$build" -j "$jobs" --target "$@"
}
