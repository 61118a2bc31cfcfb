#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UndefinedBehavior-
# Sanitizer and runs each for about SECONDS/2 from its seed corpus and the
# state's token dictionary, with a fixed seed. Fails on any finding; prints
# the executions run.
#
#   scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# != 2)); then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi

build=$1
seconds=$2
per_target=$(((seconds + 1) / 2))

# A tree configured elsewhere (say, for the sanitizer test run) is kept as it
# is, only with the fuzzers switched on; it must be a clang tree.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTOVALEN_SANITIZE=address,undefined \
        -DTOVALEN_BUILD_FUZZERS=ON >/dev/null
elif ! grep -q '^TOVALEN_BUILD_FUZZERS:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -S . -B "$build" -DTOVALEN_BUILD_FUZZERS=ON >/dev/null
fi

cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target fuzz_set_state fuzz_component_state

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for target in set_state component_state; do
    binary=$(find "$build" -type f -name "fuzz_$target" -perm -u+x | head -n 1)
    work=$(mktemp -d)
    log="$build/fuzz_$target.log"
    cp fuzz/corpus/$target/* "$work/"

    echo "fuzzing $target for ${per_target}s"
    if "$binary" "$work" -seed=1 -max_total_time="$per_target" -timeout=10 -rss_limit_mb=4096 \
        -dict=fuzz/state.dict -artifact_prefix="$build/fuzz_$target-" -print_final_stats=1 >"$log" 2>&1; then
        echo "  $(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions, no findings"
    else
        echo "  FINDING in $target; last lines of $log:"
        tail -n 40 "$log"
        status=1
    fi
    rm -rf "$work"
done

exit $status
