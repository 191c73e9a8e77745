"""Checks shared by the installation and package tests: the installed layout
against the build's program folder, the desktop entries and the icons."""
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys

PROGRAMS = {'kestrunex': 'Kestrunex', 'convert_rlo_rlv': 'Convert_RLO_RLV'}
CATEGORIES = 'Education;Science;Astronomy;'


def fail(message):
    print('FAIL:', message, file=sys.stderr)
    sys.exit(1)


def data_files(build_bin):
    """The files of the build's program folder that the installation must
    hold: everything under "dll/", "factory/" and "help/" (relative paths)."""
    files = []
    for top in ('dll', 'factory', 'help'):
        for folder, _, names in os.walk(os.path.join(build_bin, top)):
            for name in names:
                files.append(os.path.relpath(os.path.join(folder, name), build_bin))
    if not any(f.startswith('factory' + os.sep) for f in files) or not any(
            f.startswith('dll' + os.sep) for f in files):
        fail('the build folder %s holds no dll/ or factory/' % build_bin)
    return sorted(files)


def check_program_folder(program_dir, build_bin):
    """The installed program folder holds what the build's does."""
    for name in PROGRAMS.values():
        path = os.path.join(program_dir, name)
        if not (os.path.isfile(path) and os.access(path, os.X_OK)):
            fail('no program %s' % path)
    for relative in data_files(build_bin):
        installed = os.path.join(program_dir, relative)
        if not os.path.isfile(installed):
            fail('not installed: %s' % relative)
        if os.path.getsize(installed) != os.path.getsize(os.path.join(build_bin, relative)):
            fail('installed with another size: %s' % relative)
    ephemeris = os.path.join(program_dir, 'SwissEphem')
    if not os.path.islink(ephemeris) or os.path.normpath(os.path.join(
            program_dir, os.readlink(ephemeris))) != os.readlink(os.path.join(build_bin, 'SwissEphem')):
        fail('SwissEphem does not lead where the build\'s link does')
    if not any(n.endswith('.se1') for n in os.listdir(ephemeris)):
        fail('SwissEphem holds no ephemeris files')


def read_desktop_entry(path):
    parser = configparser.RawConfigParser(strict=True)
    parser.optionxform = str
    with open(path, encoding='utf-8') as f:
        parser.read_file(f)
    if not parser.has_section('Desktop Entry'):
        fail('%s has no [Desktop Entry]' % path)
    return dict(parser['Desktop Entry'])


def check_desktop_entry(path, launcher):
    """A valid desktop entry of an application that starts `launcher`."""
    validator = shutil.which('desktop-file-validate')
    if not validator:
        fail('desktop-file-validate is missing (scripts/deps installs desktop-file-utils)')
    # Hints are advice (two main categories are meant: Education and Science).
    result = subprocess.run([validator, path], capture_output=True, text=True)
    if result.returncode != 0 or re.search(r'\b(error|warning):', result.stdout + result.stderr):
        fail('%s does not validate: %s' % (path, result.stdout + result.stderr))
    entry = read_desktop_entry(path)
    expected = {'Type': 'Application', 'Exec': launcher, 'Icon': 'kestrune', 'Categories': CATEGORIES,
                'Terminal': 'false'}
    for key, value in expected.items():
        if entry.get(key) != value:
            fail('%s: %s=%s, not %s' % (path, key, entry.get(key), value))
    for key in ('Name', 'Comment', 'Comment[es]'):
        if not entry.get(key):
            fail('%s has no %s' % (path, key))
    if entry['Comment'] == entry['Comment[es]']:
        fail('%s: the Spanish comment is the English one' % path)


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        fail('%s is not a PNG picture' % path)
    return struct.unpack('>II', head[16:24])


def check_icon(path, size):
    """A square picture of the given size: clear corners, an opaque disc, a
    light glyph in its middle on a dark ground."""
    if png_size(path) != (size, size):
        fail('%s is not %dx%d' % (path, size, size))
    rgba = subprocess.run(['convert', path, 'rgba:-'], check=True, capture_output=True).stdout

    def pixel(x, y):
        i = (y * size + x) * 4
        return rgba[i:i + 4]

    if pixel(0, 0)[3] != 0 or pixel(size - 1, size - 1)[3] != 0:
        fail('%s: the corners are not clear' % path)
    centre = [pixel(x, y) for y in range(size * 3 // 8, size * 5 // 8) for x in range(size * 3 // 8, size * 5 // 8)]
    if any(p[3] != 255 for p in centre):
        fail('%s: the middle is not opaque' % path)
    light = sum(1 for p in centre if p[0] > 160 and p[1] > 120 and p[2] < p[0] - 50)
    dark = sum(1 for p in centre if p[0] < 80 and p[1] < 100 and p[2] > 40)
    if light == 0 or dark == 0:
        fail('%s: no glyph on the disc (light %d, dark %d)' % (path, light, dark))
