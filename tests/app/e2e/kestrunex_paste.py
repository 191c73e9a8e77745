#!/usr/bin/python3
"""Pastes with nothing on the clipboard into the real Kestrunex (run it under
xvfb-run: a new X server, where no program owns the clipboard).

Starts the program with a fresh home folder, opens the report window with
Ctrl+F3 and, with the clipboard empty, presses Ctrl+V and Shift+Insert in its
text and in its template list, clicks the middle button in the text and
chooses "Pegar" in the text's pop-up menu. After each the program must still
run; at the end it is closed as a window manager closes it and must end with
code 0, having printed no sanitizer report.

usage: kestrunex_paste.py <Kestrunex>
"""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kestrunex_monkey import SANITIZER_MARKS, visible_windows  # noqa: E402
from kestrunex_x11 import click_at, close_window, fail, past_splash, press_key, wait_for  # noqa: E402

REPORT_TITLE = 'Narrivo - Salida'


class Session:
    def __init__(self, program, home):
        self.d = display.Display()
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'), XDG_RUNTIME_DIR=home,
                   QT_QPA_PLATFORM='xcb', LANG='es_ES.UTF-8')
        env.pop('XDG_DOCUMENTS_DIR', None)
        env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')
        self.log_path = os.path.join(home, 'stderr.txt')
        self.log = open(self.log_path, 'w')
        self.process = subprocess.Popen([program], env=env, stdout=self.log, stderr=self.log)

    def output(self):
        self.log.flush()
        with open(self.log_path, errors='replace') as f:
            return f.read()

    def alive(self, after):
        # Time enough for a sanitizer to write its report and end the program.
        self.d.sync()
        time.sleep(1.0)
        if self.process.poll() is not None:
            fail('Kestrunex ended (code %s) after %s:\n%s' % (self.process.returncode, after, self.output()[-4000:]))

    def key(self, name, modifiers=()):
        press_key(self.d, name, modifiers)

    def click(self, x, y, button=1):
        click_at(self.d, x, y, button)


def run(program):
    home = tempfile.TemporaryDirectory(prefix='kestrunex-paste-')
    s = Session(program, home.name)
    d = s.d
    try:
        if d.get_selection_owner(d.intern_atom('CLIPBOARD')) != X.NONE:
            fail('the clipboard has an owner: this check needs a new X server')
        main_window = past_splash(d, s.process)
        # The keyboard goes to the main window (there is no window manager).
        main_window.set_input_focus(X.RevertToParent, X.CurrentTime)
        d.sync()
        s.alive('the start')
        s.key('F3', ['Control_L'])
        report = wait_for(lambda: [w for w in visible_windows(d) if w[1] == REPORT_TITLE], 'the report window',
                          s.process)[0]
        _, _, x, y, width, height = report
        text = (x + int(0.65 * width), y + int(0.55 * height))
        templates = (x + int(0.15 * width), y + int(0.55 * height))

        s.click(*text)
        s.key('v', ['Control_L'])
        s.alive('Ctrl+V in the text')
        s.key('Insert', ['Shift_L'])
        s.alive('Shift+Insert in the text')
        s.click(*text, button=2)
        s.alive('a middle click in the text')

        s.click(*templates)
        s.key('v', ['Control_L'])
        s.alive('Ctrl+V in the template list')

        # The pop-up menu ends with "Pegar", "Borrar" (no selection: disabled)
        # and "Pegar Como": Up twice from none chosen is "Pegar".
        before = len(visible_windows(d))
        s.click(*text, button=3)
        wait_for(lambda: len(visible_windows(d)) > before, 'the pop-up menu', s.process)
        s.key('Up')
        s.key('Up')
        s.key('Return')
        s.alive('"Pegar" of the pop-up menu')

        close_window(d, main_window)
        try:
            code = s.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail('Kestrunex did not end after its window was closed')
        out = s.output()
        if code != 0:
            fail('Kestrunex ended with code %d:\n%s' % (code, out[-4000:]))
        for mark in SANITIZER_MARKS:
            if mark in out:
                fail('sanitizer report:\n' + out[-4000:])
    finally:
        if s.process.poll() is None:
            s.process.kill()


def main():
    if len(sys.argv) != 2:
        fail(__doc__)
    run(os.path.abspath(sys.argv[1]))
    print('ok: every paste with nothing on the clipboard left the program running')


if __name__ == '__main__':
    main()
