# Sourced by the scripts that run the sanitized tests (sanitized_tests.sh, flake_hunt.sh): probes
# what the sanitizers can do on this machine with the sanitized build in "$1", then exports the
# options the suite runs its sanitized tests with. Sets sanitizers_run=0 (and says why) when
# AddressSanitizer cannot run here at all, 1 otherwise.
sanitized_dir="$1"
sanitizers_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitizers_run=1
# A machine whose address space the sanitizer cannot lay out runs no sanitized program at all;
# say so rather than fail every test.
probe=$(ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
        "$sanitized_dir/bin/test_wheel" --gtest_filter=NoSuchTest 2>&1 || true)
if grep -Eq "Shadow memory range interleaves|ReserveShadowMemoryRange failed|mmap.*shadow" \
        <<<"$probe"; then
    printf '%s\n' "$probe" | tail -5
    echo "AddressSanitizer cannot run on this machine: the sanitized tests are not run."
    sanitizers_run=0
fi
# The leak check stops the program's threads the way a debugger does, which some containers
# forbid; there it cannot run at all, and the tests go on without it.
leaks=1
probe=$(QT_QPA_PLATFORM=offscreen "$sanitized_dir/bin/test_wheel" --gtest_filter=NoSuchTest \
        2>&1 >/dev/null || true)
if grep -q "LeakSanitizer has encountered a fatal error" <<<"$probe"; then
    echo "The leak check cannot run here: the sanitized tests run without it."
    leaks=0
fi
export ASAN_OPTIONS="detect_leaks=$leaks:halt_on_error=1"
ASAN_OPTIONS+=":suppressions=$sanitizers_root/tests/support/asan.supp"
export LSAN_OPTIONS="suppressions=$sanitizers_root/tests/support/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
unset probe leaks
