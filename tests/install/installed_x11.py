#!/usr/bin/python3
"""Installs Kestrune with `cmake --install` into a temporary prefix and checks
the installation: the program folder holds what the build's does, the
launchers, desktop entries and icons are there; then, with the whole
installation read-only, the end-to-end check (tests/app/e2e/kestrunex_x11.py)
runs on the installed launcher with a new user's empty home folder (the main
window shows and draws the chart of the moment), the installed converter
shows its window, and nothing was written into the installation.

usage: installed_x11.py <cmake> <build folder> <icon size>...   (under xvfb-run)
"""
import os
import stat
import subprocess
import sys
import tempfile
import time

# Nothing is written beside the sources.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'app', 'e2e'))

import installcheck  # noqa: E402
import kestrunex_x11  # noqa: E402
from installcheck import fail  # noqa: E402


def snapshot(root):
    """Every entry of the tree: kind, size, time and link target."""
    entries = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            target = os.readlink(path) if stat.S_ISLNK(st.st_mode) else None
            entries[os.path.relpath(path, root)] = (stat.S_IFMT(st.st_mode), st.st_size, st.st_mtime_ns, target)
    return entries


def set_writable(root, writable):
    for folder, dirs, files in os.walk(root):
        for name in dirs + files + ['.']:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            mode = os.stat(path).st_mode
            os.chmod(path, (mode | stat.S_IWUSR) if writable else (mode & ~0o222))


def check_converter(launcher):
    """The installed converter starts and shows its window."""
    from Xlib import display
    home = tempfile.TemporaryDirectory(prefix='convert-e2e-')
    env = dict(os.environ, HOME=home.name, XDG_RUNTIME_DIR=home.name, QT_QPA_PLATFORM='xcb')
    d = display.Display()
    process = subprocess.Popen([launcher], env=env)
    try:
        kestrunex_x11.wait_for(
            lambda: [w for w, t in kestrunex_x11.mapped_windows(d) if t.startswith('Convertir RLO -> RLV')],
            'the converter window', process)
    finally:
        process.kill()
        process.wait()


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    cmake, build = sys.argv[1], os.path.abspath(sys.argv[2])
    sizes = [int(s) for s in sys.argv[3:]]
    build_bin = os.path.join(build, 'bin')
    work = tempfile.TemporaryDirectory(prefix='kestrune-install-')
    prefix = os.path.join(work.name, 'prefix')
    result = subprocess.run([cmake, '--install', build, '--prefix', prefix], capture_output=True, text=True)
    if result.returncode != 0:
        fail('cmake --install failed:\n' + result.stdout + result.stderr)

    program_dir = os.path.join(prefix, 'lib', 'kestrune')
    installcheck.check_program_folder(program_dir, build_bin)
    for launcher, program in installcheck.PROGRAMS.items():
        path = os.path.join(prefix, 'bin', launcher)
        if not os.path.islink(path) or os.path.realpath(path) != os.path.realpath(
                os.path.join(program_dir, program)):
            fail('%s is not a link to the installed %s' % (path, program))
        installcheck.check_desktop_entry(os.path.join(prefix, 'share', 'applications', launcher + '.desktop'),
                                         path)
    for size in sizes:
        installcheck.check_icon(
            os.path.join(prefix, 'share', 'icons', 'hicolor', '%dx%d' % (size, size), 'apps', 'kestrune.png'),
            size)

    # An installation its users cannot write to (as a package's, owned by
    # root); when the test runs as root, the comparison of the trees still
    # shows a write.
    before = snapshot(prefix)
    set_writable(prefix, False)
    try:
        started = time.monotonic()
        title = kestrunex_x11.run(os.path.join(prefix, 'bin', 'kestrunex'), fresh=True)
        check_converter(os.path.join(prefix, 'bin', 'convert_rlo_rlv'))
        after = snapshot(prefix)
    finally:
        set_writable(prefix, True)
    changed = sorted(set(before.items()) ^ set(after.items()))
    if changed:
        fail('the programs wrote into the installation: %s' % sorted({path for path, _ in changed}))
    print('ok: installed into %s; %s (%.1f s)' % (prefix, title, time.monotonic() - started))


if __name__ == '__main__':
    main()
