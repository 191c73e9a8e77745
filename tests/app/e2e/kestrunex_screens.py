#!/usr/bin/python3
"""Starts the real Kestrunex twice on an X display of a given size (run it
under xvfb-run) with a fresh home folder: the first start of a new user, then
the start after it. Each time the main window must lie inside the screen and
draw its wheel; the first start's wheel must show aspect lines in its middle.
The screenshots are kept when a folder is given.

--all-tool-windows: after the second start every tool window is marked open
in the settings file, and the program is started twice more: once with all
of them open in their places (those that do not fit float), then once more
(the close closed them again). The main window must stay inside the screen
each time.

usage: kestrunex_screens.py [--all-tool-windows] <Kestrunex> [screenshot folder]
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kestrunex_x11 import (TIMEOUT, close_window, fail, hue_counts, past_splash,  # noqa: E402
                           wait_for, window_title)
from Xlib import display  # noqa: E402


def window_rect(d, w):
    """The window's rectangle on the root window (its frame without a window manager)."""
    g = w.get_geometry()
    at = w.translate_coords(d.screen().root, 0, 0)
    return -at.x, -at.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width


def open_all_tool_windows(home):
    """Marks every tool window of the settings file open."""
    ini = os.path.join(home, 'Documents', 'Fendrow', 'Kestrune', 'Kestrune.ini')
    with open(ini, encoding='utf-8') as f:
        lines = f.read().split('\n')
    section = ''
    for i, line in enumerate(lines):
        if line.startswith('['):
            section = line.strip()
        elif section.startswith('[TW_TW') and re.match(r'Visible\s*=', line):
            lines[i] = 'Visible=1'
    with open(ini, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


def run_once(d, program, env, shot, first, wheel=True):
    screen = d.screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    process = subprocess.Popen([program], env=env)
    try:
        main_window = past_splash(d, process)

        def drawn():
            if not wheel:
                # Tool windows may cover the wheel: the window once it settles.
                time.sleep(4)
            subprocess.run(['import', '-window', 'root', shot], check=True, env=env)
            x, y, w, h = window_rect(d, main_window)
            if not wheel:
                return (x, y, w, h)
            # The sign band of the wheel between the side panels: its four
            # element colours.
            counts = hue_counts(shot, x + int(w * 0.3), y + int(h * 0.1), int(w * 0.4), int(h * 0.8))
            return (x, y, w, h) if min(counts.values()) >= 100 else None

        x, y, w, h = wait_for(drawn, 'a chart wheel in the window', process)
        if x < 0 or y < 0 or x + w > width or y + h > height:
            fail('%s: the main window (%d,%d %dx%d) leaves the %dx%d screen'
                 % (window_title(d, main_window), x, y, w, h, width, height))
        if first:
            # The aspect lines of the first chart cross the wheel's middle.
            cx, cy = x + w // 2, y + h // 2
            counts = hue_counts(shot, cx - 60, cy - 60, 120, 120)
            if sum(counts.values()) < 30:
                fail('the first chart shows no aspect lines: %s' % counts)
        close_window(d, main_window)
        try:
            code = process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail('Kestrunex did not end after its window was closed')
        if code != 0:
            fail('Kestrunex ended with code %d' % code)
        return x, y, w, h
    finally:
        if process.poll() is None:
            process.kill()


def main():
    args = sys.argv[1:]
    all_tool_windows = '--all-tool-windows' in args
    args = [a for a in args if a != '--all-tool-windows']
    if not args:
        fail(__doc__)
    program = os.path.abspath(args[0])
    shots = args[1] if len(args) > 1 else None
    home = tempfile.TemporaryDirectory(prefix='kestrunex-screens-')
    env = dict(os.environ, HOME=home.name, XDG_CONFIG_HOME=os.path.join(home.name, '.config'),
               XDG_RUNTIME_DIR=home.name, QT_QPA_PLATFORM='xcb', LANG='es_ES.UTF-8')
    env.pop('XDG_DOCUMENTS_DIR', None)
    # One connection throughout: an X server without clients starts afresh.
    d = display.Display()
    results = []
    for first in (True, False):
        name = 'first' if first else 'second'
        shot = os.path.join(shots or home.name, 'kestrunex_%s.png' % name)
        results.append(run_once(d, program, env, shot, first))
    if all_tool_windows:
        open_all_tool_windows(home.name)
        for name, wheel in (('tools', False), ('after_tools', True)):
            shot = os.path.join(shots or home.name, 'kestrunex_%s.png' % name)
            results.append(run_once(d, program, env, shot, False, wheel))
    print('ok: main window at %s' % ', then '.join(str(r) for r in results))


if __name__ == '__main__':
    main()
