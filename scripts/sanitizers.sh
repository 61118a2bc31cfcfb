#!/usr/bin/env bash
# The test suite and the validation run under AddressSanitizer with
# UndefinedBehaviorSanitizer (build/asan, which also serves the fuzzers), then
# the validation's threaded steps and the restores under automation under
# ThreadSanitizer (build/tsan). Bounded: the same fixed seeds as the plain
# run. Prints how long each part took.
#
#   scripts/sanitizers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
suppressions=$PWD/scripts/sanitizer-suppressions
display=(xvfb-run -a -s "-screen 0 1280x1024x24")

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=suppressions=$suppressions/tsan.supp:halt_on_error=1:second_deadlock_stack=1:print_suppressions=0

elapsed() { echo "  ($1: $((SECONDS - $2)) s)"; }

start=$SECONDS
asan=build/asan
CC=clang CXX=clang++ cmake -S . -B "$asan" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOVALEN_SANITIZE=address,undefined \
    -DTOVALEN_BUILD_FUZZERS=ON >/dev/null
cmake --build "$asan" --parallel "$jobs"
elapsed "ASan build" "$start"

# JUCE loads the X libraries at run time and unloads them when its windowing
# goes; what they keep in their globals then looks leaked and cannot be
# named. Preloaded, they stay resident for the leak check.
x_libraries="libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrandr.so.2 libXrender.so.1"

start=$SECONDS
LD_PRELOAD="$x_libraries" "${display[@]}" \
    ctest --test-dir "$asan" --output-on-failure --parallel "$jobs" --timeout 900
elapsed "ASan tests and validation" "$start"

if [[ -x scripts/fuzz.sh ]]; then
    start=$SECONDS
    # The fuzzers find leaks of their own through the framework's singletons;
    # fuzz.sh keeps its own sanitizer settings.
    env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS scripts/fuzz.sh "$asan" 60
    elapsed "fuzzing" "$start"
fi

start=$SECONDS
tsan=build/tsan
CC=clang CXX=clang++ cmake -S . -B "$tsan" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOVALEN_SANITIZE=thread >/dev/null
cmake --build "$tsan" --parallel "$jobs" --target tovalen-validate restore_race_tests
elapsed "TSan build" "$start"

start=$SECONDS
validate=$(find "$tsan" -type f -name tovalen-validate -perm -u+x | head -n 1)
"${display[@]}" "$validate" --seed 1 --only automation,threads,editor
elapsed "TSan threaded validation" "$start"

# Restores on the host's thread while the framework's own message thread
# flushes the parameter state, as in a DAW before the editor is opened.
start=$SECONDS
"$(find "$tsan" -type f -name restore_race_tests -perm -u+x | head -n 1)"
elapsed "TSan restores under automation" "$start"
