# The PASS and FAIL lines of a whole-program test, counted: sourced by the
# whole-program tests of this folder.
# shellcheck shell=bash

passed=0
failed=0

# check NAME ok|REASONS: one line a check.
check() {
    if [ "$2" = ok ]; then
        echo "PASS $1"
        passed=$((passed + 1))
    else
        echo "FAIL $1: $2"
        failed=$((failed + 1))
    fi
}

# check_status NAME STATUS REASON: a check from a command's exit status (0 passes).
check_status() {
    if [ "$2" = 0 ]; then check "$1" ok; else check "$1" "$3"; fi
}

# The closing count; its status is 0 when no check failed.
report_checks() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
