"""Reads the file system calls of a program from strace's output
(strace -f -qq -xx -s 1000000 -o FILE), for the log tests that check how
rows reach the disk: the calls as records, and the rule that every write to
a file is synced before the file is closed and every new name in a folder is
synced into that folder."""

import os
import re

TRACED = ('openat,open,creat,write,ftruncate,fsync,fdatasync,close,rename,renameat,renameat2,'
          'link,linkat,unlink,unlinkat,mkdir,mkdirat,rmdir')

_LINE = re.compile(r'^(?:\[pid\s+)?(\d+)\]?\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$')
_STRING = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')


def _strings(args):
    return [bytes.fromhex(s.replace('\\x', '')) for s in _STRING.findall(args)]


def _first_number(args):
    return int(args.split(',', 1)[0].strip())


def calls(trace_text):
    """The traced calls that succeeded, in order, as dicts: name, pid, fd,
    paths (bytes), data (bytes written), flags (text) and result."""
    out = []
    for line in trace_text.splitlines():
        m = _LINE.match(line)
        if not m:
            continue
        pid, name, args, result = m.group(1), m.group(2), m.group(3), m.group(4)
        if result == '?' or int(result) < 0:
            continue
        call = {'name': name, 'pid': pid, 'result': int(result), 'flags': args, 'paths': [], 'fd': None,
                'data': b''}
        if name in ('write', 'ftruncate', 'fsync', 'fdatasync', 'close'):
            call['fd'] = _first_number(args)
            if name == 'write':
                call['data'] = _strings(args)[0]
            if name == 'ftruncate':
                call['length'] = int(args.rsplit(',', 1)[1].strip())
        else:
            call['paths'] = [os.fsdecode(s) for s in _strings(args)]
        out.append(call)
    return out


class Replay:
    """Applies traced calls to a copy of a folder: paths under `recorded`
    land under `target`; calls on other paths are passed over."""

    def __init__(self, recorded, target):
        self.recorded = recorded.rstrip('/') + '/'
        self.target = target
        self.fds = {}  # (pid, fd) -> [path or None, appending, offset]

    def _map(self, path):
        if path == self.recorded.rstrip('/'):
            return self.target
        if path.startswith(self.recorded):
            return os.path.join(self.target, path[len(self.recorded):])
        return None

    def apply(self, call):
        name = call['name']
        paths = [self._map(p) for p in call['paths']]
        key = (call['pid'], call['fd'])
        if name in ('openat', 'open', 'creat'):
            path = paths[0] if paths else None
            flags = call['flags']
            if path is not None and 'O_DIRECTORY' not in flags and not os.path.isdir(path):
                if 'O_CREAT' in flags and not os.path.exists(path):
                    open(path, 'wb').close()
                if 'O_TRUNC' in flags and os.path.exists(path):
                    open(path, 'r+b').truncate(0)
            self.fds[(call['pid'], call['result'])] = [path, 'O_APPEND' in flags, 0]
        elif name == 'write':
            entry = self.fds.get(key)
            if entry and entry[0] and os.path.exists(entry[0]):
                with open(entry[0], 'r+b') as f:
                    f.seek(0, 2) if entry[1] else f.seek(entry[2])
                    f.write(call['data'])
                    entry[2] = f.tell()
        elif name == 'ftruncate':
            entry = self.fds.get(key)
            if entry and entry[0] and os.path.exists(entry[0]):
                with open(entry[0], 'r+b') as f:
                    f.truncate(call['length'])
        elif name == 'close':
            self.fds.pop(key, None)
        elif name in ('rename', 'renameat', 'renameat2'):
            if paths[0] and paths[1]:
                os.replace(paths[0], paths[1])
        elif name in ('link', 'linkat'):
            if paths[0] and paths[1]:
                os.link(paths[0], paths[1])
        elif name in ('unlink', 'unlinkat'):
            if paths[0] and os.path.lexists(paths[0]):
                if 'AT_REMOVEDIR' in call['flags']:
                    os.rmdir(paths[0])
                else:
                    os.unlink(paths[0])
        elif name in ('mkdir', 'mkdirat'):
            if paths[0] and not os.path.isdir(paths[0]):
                os.mkdir(paths[0])
        elif name == 'rmdir':
            if paths[0] and os.path.isdir(paths[0]):
                os.rmdir(paths[0])


def unsynced_writes(trace_calls, under):
    """Files under `under` that were written and then closed without an
    fsync or fdatasync of them in between; and names made in a folder under
    `under` (link, rename, mkdir) that no fsync of that folder followed.
    Returns a list of problems as text."""
    problems = []
    open_fds = {}  # (pid, fd) -> [path, written since the last sync]
    dirs_to_sync = {}  # folder -> the call that made a name in it
    for call in trace_calls:
        name = call['name']
        key = (call['pid'], call['fd'])
        if name in ('openat', 'open', 'creat') and call['paths']:
            open_fds[(call['pid'], call['result'])] = [call['paths'][0], False]
        elif name == 'write' and key in open_fds:
            open_fds[key][1] = True
        elif name in ('fsync', 'fdatasync') and key in open_fds:
            open_fds[key][1] = False
            dirs_to_sync.pop(open_fds[key][0].rstrip('/'), None)
        elif name == 'close' and key in open_fds:
            path, dirty = open_fds.pop(key)
            if dirty and path.startswith(under):
                problems.append(f'{path} closed with writes not synced')
        elif name in ('link', 'linkat', 'rename', 'renameat', 'renameat2', 'mkdir', 'mkdirat') and call['paths']:
            made = call['paths'][-1]
            if made.startswith(under):
                dirs_to_sync[os.path.dirname(made.rstrip('/'))] = f'{name} of {made}'
    problems += [f'{what}: its folder was never synced after it' for what in dirs_to_sync.values()]
    return problems
