#!/usr/bin/env python3
"""Crash consistency of the session log's write path. One session (three
answers, then finished) is run under strace, once into an empty folder and
once beside a log that has a row already. Its file system calls are then
replayed into fresh folders, every prefix of them in turn, as a copy killed
after that call would leave the folder; and at every prefix:
  - the log holds what it held before and at most one new row, whole;
  - a copy that starts then (the real program's take-over) leaves exactly
    one whole row of the session once the session had begun (its first
    journal in place), none before, and no journal, lock or journal's
    scratch file beside the log.
The same trace shows every write synced before its file is closed and
every new name synced into its folder.

    crash_consistency_test.py <log_session_tool>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import syscall_trace  # noqa: E402

HEADER = ('game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,'
          'wrong_actions,hints_used,restarts,score')
OLD_ROW = 'g,completed,2023-11-14T20:00:00,2023-11-14T20:10:00,600,ko,0,9,1,0,0,9'
LOG = 'g_sessions.csv'
ANSWERS = 3
SCRATCH = re.compile(r'^\.g_sessions\.csv\.\d+\.\d+$')


def log_lines(folder):
    path = os.path.join(folder, LOG)
    if not os.path.exists(path):
        return None
    with open(path, 'rb') as f:
        return f.read().decode('ascii')


def new_rows(text, before):
    """The rows after `before` in text, each checked to be whole; raises
    AssertionError with the reason otherwise."""
    if text is None:
        assert before is None, 'the log is gone'
        return []
    assert text.startswith(before or HEADER + '\r\n'), f'the log lost its start: {text!r}'
    rest = text[len(before or HEADER + '\r\n'):]
    assert rest == '' or rest.endswith('\r\n'), f'a torn row: {rest!r}'
    rows = [r.split(',') for r in rest.split('\r\n')[:-1]]
    for r in rows:
        assert len(r) == 12 and r[0] == 'g' and r[1] in ('completed', 'stopped'), f'not a whole row: {r}'
        answers = int(r[7]) + int(r[8])
        assert answers == ANSWERS if r[1] == 'completed' else 0 <= answers <= ANSWERS, f'wrong answers: {r}'
    return rows


def run(tool, setup, work):
    recorded = os.path.join(work, 'recorded')
    os.makedirs(recorded)
    setup(recorded)
    before = log_lines(recorded)
    trace_file = os.path.join(work, 'trace.txt')
    # LeakSanitizer cannot run under ptrace: a sanitizer build is traced without it.
    env = dict(os.environ)
    env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS', ''), 'detect_leaks=0']))
    subprocess.run(['strace', '-f', '-qq', '-xx', '-s', '1000000', '-e', 'trace=' + syscall_trace.TRACED,
                    '-o', trace_file, tool, 'play', recorded, str(ANSWERS)], check=True, env=env)
    with open(trace_file) as f:
        calls = syscall_trace.calls(f.read())
    problems = syscall_trace.unsynced_writes(calls, recorded)
    mine = [c for c in calls if any(p.startswith(recorded) for p in c['paths']) or c['fd'] is not None]

    began = False
    for k in range(len(mine) + 1):
        state = os.path.join(work, f'state{k}')
        os.makedirs(state)
        setup(state)
        replay = syscall_trace.Replay(recorded, state)
        for call in mine[:k]:
            replay.apply(call)
        where = f'after call {k} of {len(mine)} ({mine[k - 1]["name"]} {mine[k - 1]["paths"]})' if k else 'at the start'
        try:
            new_rows(log_lines(state), before)
            began = began or any(n.endswith('.journal') for n in os.listdir(state))
            assert len(new_rows(log_lines(state), before)) <= 1, 'two rows'
            subprocess.run([tool, 'recover', state], check=True, stderr=subprocess.PIPE)
            rows = new_rows(log_lines(state), before)
            assert len(rows) == (1 if began else 0), f'{len(rows)} rows of the session once a copy started'
            # A log's first text is written under a hidden name of its
            # writer's own and then linked in place; a copy killed in
            # between leaves that file, which no one reads (a row that is
            # in the log or the journal as well).
            left = sorted(n for n in set(os.listdir(state)) - {LOG} if not SCRATCH.match(n))
            assert left == [], f'left beside the log: {left}'
        except AssertionError as failure:
            problems.append(f'{where}: {failure}')
        shutil.rmtree(state)
    assert began, 'the session never wrote its journal'
    return len(mine), problems


def main():
    tool = sys.argv[1]
    if shutil.which('strace') is None:
        print('SKIP crash_consistency: strace is not installed')
        print('0 passed, 0 failed, 1 skipped')
        return 0

    def empty(folder):
        pass

    def with_a_row(folder):
        with open(os.path.join(folder, LOG), 'wb') as f:
            f.write((HEADER + '\r\n' + OLD_ROW + '\r\n').encode('ascii'))

    passed = failed = 0
    for name, setup in (('new_log', empty), ('existing_log', with_a_row)):
        work = tempfile.mkdtemp(prefix='ondari_crash_')
        try:
            count, problems = run(tool, setup, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if problems:
            failed += 1
            print(f'FAIL {name}: {len(problems)} problems in {count} calls')
            for p in problems[:20]:
                print('  ' + p)
        else:
            passed += 1
            print(f'PASS {name}: every prefix of {count} calls')
    print(f'{passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
