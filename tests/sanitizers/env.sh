# Sanitizer settings for the tests of the sanitizer build; sourced by scripts/test.sh.
# Each suppression file names what it hides and why: only findings inside system libraries.
# For full stacks through the system libraries add fast_unwind_on_malloc=0 to ASAN_OPTIONS
# (several times slower).
_san_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$_san_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$_san_dir/ubsan.supp"
unset _san_dir
