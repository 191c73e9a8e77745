#!/usr/bin/python3
"""Random clicks and keys on the real Kestrunex (run it under xvfb-run).

Starts the program with a fresh home folder and a contacts database of a few
hundred persons, then for a bounded time clicks at random points inside its
visible windows and presses random keys (the shortcuts, Escape, Return, Tab,
arrows, digits), all drawn from one seeded generator; now and then the
dialogs it opened are closed. A window closed by a click on the program's own
close button ends the program normally: it is started again and the run goes
on.

It passes when the program never ended otherwise, printed no sanitizer
report, is still running at the end, and its contacts database passes
PRAGMA integrity_check. A failure prints the seed and the last events, so a
run can be replayed: kestrunex_monkey.py <Kestrunex> <seed> [seconds]
"""
import collections
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kestrunex_x11 import click_at, close_window, press_key, window_title  # noqa: E402

STARTUP_TIMEOUT = 90.0
SANITIZER_MARKS = ('ERROR: AddressSanitizer', 'runtime error:', 'ERROR: LeakSanitizer',
                   'ERROR: UndefinedBehaviorSanitizer')

# Keys a user presses: the program's shortcuts and the ordinary keys of
# dialogs and lists. The uninstaller (Ctrl+Shift+X) only shows a message.
KEYS = (['F%d' % n for n in range(1, 13)] + ['Escape'] * 6 + ['Return'] * 4 + ['Tab'] * 3 +
        ['Up', 'Down', 'Left', 'Right', 'Prior', 'Next', 'Home', 'End', 'space', 'Delete'] +
        [str(n) for n in range(10)] + ['a', 'e', 'm', 'z'])
MODIFIERS = [[], [], [], ['Shift_L'], ['Control_L'], ['Control_L', 'Shift_L'], ['Alt_L']]


class Failure(Exception):
    pass


def visible_windows(d):
    """The mapped top-level windows with their place on the screen."""
    result = []
    root = d.screen().root
    for w in root.query_tree().children:
        try:
            if w.get_attributes().map_state != X.IsViewable:
                continue
            g = w.get_geometry()
            at = w.translate_coords(root, 0, 0)
            if g.width > 4 and g.height > 4:
                result.append((w, window_title(d, w), -at.x, -at.y, g.width, g.height))
        except Exception:
            pass
    return result


def make_fixture(program, home, persons=300):
    """A contacts database of a few hundred persons with their births,
    named by the settings file of an earlier start."""
    data = os.path.join(home, 'Documents', 'Fendrow')
    os.makedirs(os.path.join(data, 'Kestrune'), exist_ok=True)
    database = os.path.join(data, 'Contactos', 'monkey.rlv')
    os.makedirs(os.path.dirname(database), exist_ok=True)
    shutil.copy(os.path.join(os.path.dirname(program), 'factory', 'Fendrow', 'Contactos', 'Contactos.rlv'),
                database)
    places = [('Madrid', '1', '40.4167', '3.7033'), ('Lima', '-5', '-12.0464', '77.0428'),
              ('Buenos Aires', '-3', '-34.6037', '58.3816'), ('Ciudad de México', '-6', '19.4326', '99.1332')]
    rng = random.Random(7)
    with sqlite3.connect(database) as db:
        for i, (name, tz, lat, lon) in enumerate(places, start=1):
            db.execute("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
                       "VALUES (?, -1, ?, 0, ?, ?, ?, '')", (i, name, tz, lat, lon))
        for i in range(1, persons + 1):
            day = 10000 + rng.randrange(30000) + rng.randrange(96) / 96
            db.execute("INSERT INTO Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, "
                       "Is_UT, Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
                       "VALUES (?, ?, ?, 1, 'Nacimiento', 0, 1, 1, 0, 1, 0, ?, '0', '')",
                       (i, 1 + i % len(places), i, repr(day)))
            db.execute("INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, "
                       "Id_LugarHW_Work, Id_EventoNatal, Sexo, Observacion) VALUES (?, ?, ?, 1, -1, -1, ?, ?, '')",
                       (i, 'Persona %d' % i, 'Apellido %d' % (i % 37), i, i % 2))
    with open(os.path.join(data, 'Kestrune', 'Kestrune.ini'), 'w', encoding='utf-8') as ini:
        ini.write('[DataSetUp]\nData=%s\n' % database)
    return database


class Monkey:
    def __init__(self, program, seed, seconds):
        self.program = program
        self.seed = seed
        self.seconds = seconds
        self.rng = random.Random(seed)
        self.events = collections.deque(maxlen=40)
        self.home = tempfile.TemporaryDirectory(prefix='kestrunex-monkey-')
        self.database = make_fixture(program, self.home.name)
        self.log_path = os.path.join(self.home.name, 'stderr.txt')
        self.d = display.Display()
        self.process = None
        self.starts = 0

    def note(self, text):
        self.events.append('%7.2f %s' % (time.monotonic() - self.t0, text))

    def start(self):
        env = dict(os.environ, HOME=self.home.name, XDG_CONFIG_HOME=os.path.join(self.home.name, '.config'),
                   XDG_RUNTIME_DIR=self.home.name, QT_QPA_PLATFORM='xcb', LANG='es_ES.UTF-8')
        env.pop('XDG_DOCUMENTS_DIR', None)
        env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')
        self.log = open(self.log_path, 'a')
        self.process = subprocess.Popen([self.program], env=env, stdout=self.log, stderr=self.log)
        self.starts += 1
        self.note('start %d' % self.starts)
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while time.monotonic() < deadline:
            self.check_alive()
            windows = visible_windows(self.d)
            if any(t.startswith('Kestrune - v.') for _, t, *_ in windows):
                return
            for w, t, *_ in windows:  # the splash
                if not t.startswith('Kestrune - v.'):
                    close_window(self.d, w)
            time.sleep(0.2)
        raise Failure('the main window did not appear')

    def check_alive(self):
        code = self.process.poll()
        if code is None:
            return True
        self.log.flush()
        if code != 0:
            raise Failure('Kestrunex ended with code %d' % code)
        return False

    def key(self, name, modifiers):
        press_key(self.d, name, modifiers)

    def click(self, x, y, button):
        click_at(self.d, x, y, button)

    def close_dialogs(self):
        for w, t, *_ in visible_windows(self.d):
            if not t.startswith('Kestrune - v.'):
                self.note('close "%s"' % t)
                close_window(self.d, w)
        self.key('Escape', [])

    def step(self):
        windows = visible_windows(self.d)
        r = self.rng.random()
        if r < 0.55 and windows:
            # Mostly the main window; the others (dialogs, tool windows) too.
            main = [w for w in windows if w[1].startswith('Kestrune - v.')]
            w, title, x, y, width, height = (main[0] if main and self.rng.random() < 0.7
                                             else self.rng.choice(windows))
            px, py = x + self.rng.randrange(width), y + self.rng.randrange(height)
            button = self.rng.choice([1, 1, 1, 1, 1, 1, 2, 3])
            self.note('click %d at %d,%d in "%s"' % (button, px, py, title))
            self.click(px, py, button)
        elif r < 0.95:
            name = self.rng.choice(KEYS)
            modifiers = self.rng.choice(MODIFIERS)
            if name in ('F4',) and 'Alt_L' in modifiers:
                modifiers = []
            self.note('key %s' % '+'.join(modifiers + [name]))
            self.key(name, modifiers)
        else:
            self.close_dialogs()
        time.sleep(self.rng.choice([0.02, 0.05, 0.1, 0.2]))

    def run(self):
        self.t0 = time.monotonic()
        self.start()
        end = self.t0 + self.seconds
        while time.monotonic() < end:
            if not self.check_alive():
                # The user's own close: start again and go on.
                self.note('closed normally')
                self.start()
            self.step()
        time.sleep(1.0)
        if not self.check_alive():
            raise Failure('Kestrunex was not running at the end')

    def finish(self):
        if self.process and self.process.poll() is None:
            for w, t, *_ in visible_windows(self.d):
                close_window(self.d, w)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        with open(self.log_path, errors='replace') as f:
            text = f.read()
        marks = [m for m in SANITIZER_MARKS if m in text]
        if marks:
            raise Failure('sanitizer report:\n' + text[-4000:])
        with sqlite3.connect(self.database) as db:
            result = db.execute('PRAGMA integrity_check').fetchall()
        if result != [('ok',)]:
            raise Failure('the contacts database is damaged: %s' % result)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    program = os.path.abspath(sys.argv[1])
    seed = int(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else float(os.environ.get('KESTRUNE_MONKEY_SECONDS', 60))
    monkey = Monkey(program, seed, seconds)
    try:
        try:
            monkey.run()
        finally:
            monkey.finish()
    except Failure as failure:
        print('FAIL (seed %d): %s' % (seed, failure), file=sys.stderr)
        print('last events:', file=sys.stderr)
        for event in monkey.events:
            print('  ' + event, file=sys.stderr)
        try:
            with open(monkey.log_path, errors='replace') as f:
                print('program output (end):\n' + f.read()[-3000:], file=sys.stderr)
        except OSError:
            pass
        sys.exit(1)
    print('ok: seed %d, %d starts, %.0f s' % (seed, monkey.starts, seconds))


if __name__ == '__main__':
    main()
