#!/usr/bin/env bash
# The real program traced with strace while it plays a short game into an
# empty log folder (one answer, back to the menu, a second game of one
# answer, the window closed): every write to a file in session_logs (the
# two logs, their journals) is followed by fsync or fdatasync of that file
# before it is closed, and every name made there (the logs published by a
# link, the journals by a rename) is synced into the folder. Skipped where
# strace is not installed.
#
#   synced_rows_test.sh <path to the ondari executable>
set -uo pipefail

readonly HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly TRACE_TOOLS="$HERE/../fault"

program="${1:-}"
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "usage: $0 <path to the ondari executable>" >&2
    exit 2
fi
if ! command -v strace >/dev/null; then
    echo "SKIP synced_rows: strace is not installed"
    echo "0 passed, 0 failed, 1 skipped"
    exit 0
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/ondari_synced_rows.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
mkdir -p "$WORK/program"
cp "$program" "$WORK/program/ondari"
ln -s "$(cd "$(dirname "$program")" && pwd)/assets" "$WORK/program/assets"

cat >"$WORK/play.sh" <<'PLAY'
set -uo pipefail
work="$1"
here="$2"
cd "$work"
# strace starts the program: the window's process is strace's child.
strace -f -qq -xx -s 100000 -e trace="$3" -o "$work/trace.txt" "$work/program/ondari" \
    >"$work/stdout.txt" 2>"$work/stderr.txt" &
tracer=$!
wid=$(timeout 60 xdotool search --sync --all --onlyvisible --name '^Ondari$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
    echo "no window appeared" >"$work/problem.txt"
    kill "$tracer"
    exit 1
fi
sleep 2
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null
for game in 1 2; do
    timeout 10 xdotool key --clearmodifiers space
    sleep 1.5
    timeout 10 xdotool key --clearmodifiers space
    sleep 2.5
    timeout 10 xdotool key --clearmodifiers Escape
    sleep 1.5
done
/usr/bin/python3 "$here/close_window.py" "$wid"
timeout 30 tail --pid="$tracer" -f /dev/null
PLAY

traced=$(/usr/bin/python3 -c "import sys; sys.path.insert(0, '$TRACE_TOOLS'); import syscall_trace; print(syscall_trace.TRACED)")
timeout 150 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$WORK/play.sh" "$WORK" "$HERE" "$traced"

/usr/bin/python3 - "$WORK" "$TRACE_TOOLS" <<'CHECK'
import os
import sys

work, tools = sys.argv[1], sys.argv[2]
sys.path.insert(0, tools)
import syscall_trace

logs = os.path.join(work, 'program', 'session_logs')
problem = ''
if os.path.exists(os.path.join(work, 'problem.txt')):
    problem = open(os.path.join(work, 'problem.txt')).read().strip()
else:
    calls = syscall_trace.calls(open(os.path.join(work, 'trace.txt')).read())
    written = {c['paths'][0] for c in calls if c['name'] in ('openat', 'open') and c['paths']
               and c['paths'][0].startswith(logs)}
    names = sorted(os.path.basename(p) for p in written)
    problems = syscall_trace.unsynced_writes(calls, logs)
    session_log = os.path.join(logs, 'novari_53_emotion_recognition_sessions.csv')
    with open(session_log, 'rb') as f:
        rows = f.read().decode('ascii').split('\r\n')[1:-1]
    if len(rows) != 2:
        problems.append(f'expected two session rows, found {len(rows)}')
    if not any('.journal' in n for n in names):
        problems.append('no journal was written: ' + ', '.join(names))
    problem = '; '.join(problems)
if problem:
    print('  synced_rows: ' + problem)
    print('FAIL synced_rows')
    print('0 passed, 1 failed')
    sys.exit(1)
print('PASS synced_rows')
print('1 passed, 0 failed')
CHECK
