#!/usr/bin/env bash
# Builds the program and its tests under AddressSanitizer and UndefinedBehaviorSanitizer in their
# own folder (build-sanitize, or $SANITIZE_DIR), then runs every test there. Any finding fails the
# test that met it. Expects what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${SANITIZE_DIR:-build-sanitize}"
if [ ! -f "$dir/build.ninja" ]; then
    # Light optimisation and line tables only: the findings keep their file and line, and the
    # build stays short.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_SANITIZE=ON \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
fi
cmake --build "$dir" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# A machine whose address space the sanitizer cannot lay out runs no sanitized program at all;
# say so rather than fail every test.
probe=$(ASAN_OPTIONS=detect_leaks=0 "$dir/bin/test_wheel" --gtest_filter=NoSuchTest 2>&1 || true)
if grep -Eq "Shadow memory range interleaves|ReserveShadowMemoryRange failed|mmap.*shadow" <<<"$probe"
then
    printf '%s\n' "$probe" | tail -5
    echo "AddressSanitizer cannot run on this machine: the sanitized tests are not run."
    exit 0
fi
# The leak check stops the program's threads the way a debugger does, which some containers
# forbid; there it cannot run at all, and the tests go on without it.
leaks=1
probe=$("$dir/bin/test_wheel" --gtest_filter=NoSuchTest 2>&1 >/dev/null || true)
if grep -q "LeakSanitizer has encountered a fatal error" <<<"$probe"; then
    echo "The leak check cannot run here: the sanitized tests run without it."
    leaks=0
fi
export ASAN_OPTIONS="detect_leaks=$leaks:halt_on_error=1:suppressions=$(pwd)/tests/support/asan.supp"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/support/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
