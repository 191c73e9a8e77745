#!/usr/bin/python3
"""Starts the real Kestrunex on an X display (run it under xvfb-run) with a
fresh home folder and a fixture contacts database, waits for its main
window, takes a screenshot, checks by sampling its pixels that a chart wheel
is drawn in the middle of the window, closes the window the way a window
manager does (WM_DELETE_WINDOW) and checks that the settings file was
written.

usage: kestrunex_x11.py [--fresh] <Kestrunex> [screenshot.png]

--fresh: an empty home folder, as a new user's: the first start copies the
factory data tree into it and opens its empty contacts database.
Without a screenshot path the picture goes into the temporary home folder and
is removed with it. Exits non-zero with a message on any failure.
"""
import colorsys
import configparser
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, Xatom, display, protocol
from Xlib.ext import xtest

TIMEOUT = 60.0


def fail(message):
    print('FAIL:', message, file=sys.stderr)
    sys.exit(1)


def window_title(d, w):
    try:
        utf8 = d.intern_atom('UTF8_STRING')
        prop = w.get_full_property(d.intern_atom('_NET_WM_NAME'), utf8)
        if prop and prop.value:
            return prop.value.decode('utf-8', 'replace') if isinstance(prop.value, bytes) else str(prop.value)
        name = w.get_wm_name()
        return name or ''
    except Exception:
        return ''


def mapped_windows(d):
    """The top-level windows that are mapped, with their titles."""
    result = []
    for w in d.screen().root.query_tree().children:
        try:
            if w.get_attributes().map_state == X.IsViewable:
                result.append((w, window_title(d, w)))
        except Exception:
            pass
    return result


def press_key(d, name, modifiers=()):
    """Presses and releases the key named by its keysym name (XTEST), with
    the modifier keys held; a key the keyboard map lacks is skipped."""
    codes = [d.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
    code = d.keysym_to_keycode(XK.string_to_keysym(name))
    if not code:
        return
    for c in codes:
        xtest.fake_input(d, X.KeyPress, c)
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    for c in reversed(codes):
        xtest.fake_input(d, X.KeyRelease, c)
    d.sync()


def click_at(d, x, y, button=1):
    """A click of the mouse button at (x, y) of the screen (XTEST)."""
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    xtest.fake_input(d, X.ButtonPress, button)
    xtest.fake_input(d, X.ButtonRelease, button)
    d.sync()


def wait_for(predicate, what, process):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if process.poll() is not None:
            fail('Kestrunex ended (code %s) while waiting for %s' % (process.returncode, what))
        found = predicate()
        if found:
            return found
        time.sleep(0.1)
    fail('timed out waiting for ' + what)


def past_splash(d, process, title='Kestrune - v.'):
    """Closes the splash, which comes first (a window without the main
    window's title; a window manager would close it on the user's request
    too), and returns the main window once it is mapped."""
    splash = wait_for(lambda: [w for w, t in mapped_windows(d) if not t.startswith('Kestrune - v.')],
                      'the splash window', process)
    for w in splash:
        close_window(d, w)
    return wait_for(lambda: [w for w, t in mapped_windows(d) if t.startswith(title)], 'the main window', process)[0]


def close_window(d, w):
    """What a window manager sends when the user closes a window."""
    protocols = d.intern_atom('WM_PROTOCOLS')
    delete = d.intern_atom('WM_DELETE_WINDOW')
    event = protocol.event.ClientMessage(window=w, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def make_fixture(program, home):
    """A contacts database with one person and her birth, named by the
    settings file of an earlier start."""
    data = os.path.join(home, 'Documents', 'Fendrow')
    os.makedirs(os.path.join(data, 'Kestrune'), exist_ok=True)
    database = os.path.join(data, 'Contactos', 'fixture.rlv')
    os.makedirs(os.path.dirname(database), exist_ok=True)
    shutil.copy(os.path.join(os.path.dirname(program), 'factory', 'Fendrow', 'Contactos', 'Contactos.rlv'),
                database)
    with sqlite3.connect(database) as db:
        db.execute("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
                   "VALUES (1, -1, 'Madrid', 0, '1', '40.4167', '3.7033', '')")
        db.execute("INSERT INTO Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, "
                   "Is_UT, Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
                   "VALUES (1, 1, 1, 1, 'Nacimiento', 0, 1, 1, 0, 1, 0, '33008.4375', '0', '')")
        db.execute("INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Id_LugarHW_Home, Id_LugarHW_Work, "
                   "Id_EventoNatal, Sexo, Observacion) VALUES (1, 'Ana', 'Soto', 1, -1, -1, 1, 0, '')")
    with open(os.path.join(data, 'Kestrune', 'Kestrune.ini'), 'w', encoding='utf-8') as ini:
        ini.write('[DataSetUp]\nData=%s\n' % database)
    return database


def hue_counts(png, x, y, w, h):
    """Saturated pixels of the rectangle by hue: red, yellow, green, blue."""
    data = subprocess.run(['convert', png, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage', 'ppm:-'],
                          check=True, capture_output=True).stdout
    parts = data.split(maxsplit=4)
    width, height, pixels = int(parts[1]), int(parts[2]), parts[4]
    counts = {'red': 0, 'yellow': 0, 'green': 0, 'blue': 0}
    for i in range(0, width * height * 3, 3):
        hue, sat, val = colorsys.rgb_to_hsv(pixels[i] / 255, pixels[i + 1] / 255, pixels[i + 2] / 255)
        if sat < 0.15 or val < 0.3:
            continue
        deg = hue * 360
        if deg < 20 or deg >= 330:
            counts['red'] += 1
        elif 40 <= deg < 70:
            counts['yellow'] += 1
        elif 90 <= deg < 160:
            counts['green'] += 1
        elif 190 <= deg < 250:
            counts['blue'] += 1
    return counts


def run(program, shot=None, fresh=False):
    """The whole check on the program at the given path (the program itself or
    a link to it); the main window's title."""
    home = tempfile.TemporaryDirectory(prefix='kestrunex-e2e-')
    shot = shot or os.path.join(home.name, 'kestrunex.png')
    contacts = 'Contactos.rlv' if fresh else 'fixture.rlv'
    if not fresh:
        make_fixture(program, home.name)
    env = dict(os.environ, HOME=home.name, XDG_CONFIG_HOME=os.path.join(home.name, '.config'),
               XDG_RUNTIME_DIR=home.name, QT_QPA_PLATFORM='xcb', LANG='es_ES.UTF-8')
    env.pop('XDG_DOCUMENTS_DIR', None)
    d = display.Display()
    process = subprocess.Popen([program], env=env)
    try:
        main_window = past_splash(d, process, 'Kestrune - v.9.00.135')
        title = window_title(d, main_window)
        if not title.endswith('[%s]' % contacts):
            fail('the contacts file of the settings is not open: ' + title)
        # The wheel sits between the side panels: its signs show the four
        # element colours. The picture takes the whole wheel, whatever signs
        # the hour puts at the top and the bottom. The first chart is drawn
        # after the window shows; pictures are taken until it is there.
        screen = d.screen()
        width, height = screen.width_in_pixels, screen.height_in_pixels

        def wheel_drawn():
            subprocess.run(['import', '-window', 'root', shot], check=True, env=env)
            counts = hue_counts(shot, int(width * 0.28), int(height * 0.22), int(width * 0.34), int(height * 0.56))
            return counts if min(counts.values()) >= 200 else None

        wait_for(wheel_drawn, 'a chart wheel in the middle of the window', process)
        close_window(d, main_window)
        try:
            code = process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail('Kestrunex did not end after its window was closed')
        if code != 0:
            fail('Kestrunex ended with code %d' % code)
    finally:
        if process.poll() is None:
            process.kill()

    ini = os.path.join(home.name, 'Documents', 'Fendrow', 'Kestrune', 'Kestrune.ini')
    if not os.path.isfile(ini):
        fail('no settings file at ' + ini)
    parser = configparser.RawConfigParser(strict=False)
    parser.optionxform = str
    parser.read(ini, encoding='utf-8')
    for section in ('DataSetUp', 'AppOpcionesCurrent', 'TW_MainWindow', 'TW_TWData'):
        if not parser.has_section(section):
            fail('the settings file has no section ' + section)
    if not os.path.isfile(shot) or os.path.getsize(shot) == 0:
        fail('no screenshot')
    return title


def main():
    args = sys.argv[1:]
    fresh = '--fresh' in args
    args = [a for a in args if a != '--fresh']
    if not args:
        fail(__doc__)
    shot = args[1] if len(args) > 1 else None
    title = run(os.path.abspath(args[0]), shot, fresh)
    print('ok: %s, screenshot %s' % (title, shot or '(removed)'))


if __name__ == '__main__':
    main()
