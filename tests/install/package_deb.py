#!/usr/bin/python3
"""Builds the Debian package of a build folder with CPack (as scripts/package
does with its own build) and checks it with dpkg-deb: its name, version and
architecture; the files (the program folder as the build's, links,
desktop entries, icons, and nothing else: no library of its own); and its
dependencies: every shared library the two programs load comes from a
package it depends on, and so do the Qt platform plugins, the ephemeris
files and the fonts.

usage: package_deb.py <cpack> <build folder> <version> <icon size>...
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

# Nothing is written beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import installcheck  # noqa: E402
from installcheck import fail  # noqa: E402

# What the programs load without linking it, and the libraries named in the
# package's description of itself.
REQUIRED = ['qt6-qpa-plugins', 'swe-basic-data', 'swe-standard-data', 'fonts-dejavu-core', 'fonts-liberation',
            'libqt6core6', 'libqt6gui6', 'libqt6widgets6', 'libqt6printsupport6', 'libqt6charts6', 'libswe2.0',
            'libsqlite3-0', 'libgif7']
ALLOWED_TOP = ('usr/bin/', 'usr/lib/kestrune/', 'usr/share/applications/', 'usr/share/icons/hicolor/')


def run(*args):
    result = subprocess.run(list(args), capture_output=True, text=True)
    if result.returncode != 0:
        fail('%s failed:\n%s%s' % (' '.join(args), result.stdout, result.stderr))
    return result.stdout


def depends_names(depends):
    """Package names of a Depends field; each alternative counts."""
    names = set()
    for clause in depends.split(','):
        for alternative in clause.split('|'):
            name = re.sub(r'\(.*?\)', '', alternative).strip()
            if name:
                names.add(name.split(':')[0])
    return names


def library_packages(program):
    """The packages of the shared libraries the program links (its own
    NEEDED entries; what those load in turn is their packages' business)."""
    needed = set(re.findall(r'\(NEEDED\)\s+Shared library: \[(.+?)\]', run('readelf', '-d', program)))
    packages = set()
    for line in run('ldd', program).splitlines():
        match = re.match(r'\s*(\S+)\s+=>\s*(/\S+)', line)
        soname, path = match.groups() if match else (None, None)
        if not match and re.match(r'\s*/\S+', line):  # the dynamic loader, by its path
            path = line.split()[0]
            soname = os.path.basename(path)
        if soname not in needed:
            continue
        needed.discard(soname)
        path = os.path.realpath(path)
        owner = subprocess.run(['dpkg', '-S', path], capture_output=True, text=True)
        if owner.returncode != 0:  # /usr/lib and /lib are the same folder
            owner = subprocess.run(['dpkg', '-S', re.sub('^/usr/lib/', '/lib/', path)], capture_output=True,
                                   text=True)
        if owner.returncode != 0:
            fail('no package holds %s, which %s loads' % (path, program))
        packages.add(owner.stdout.split(':')[0].split(',')[0].strip())
    if needed:
        fail('%s needs libraries that are not found: %s' % (program, sorted(needed)))
    return packages


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    cpack, build, version = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    sizes = [int(s) for s in sys.argv[4:]]
    work = tempfile.TemporaryDirectory(prefix='kestrune-deb-')
    run(cpack, '-G', 'DEB', '--config', os.path.join(build, 'CPackConfig.cmake'), '-B', work.name)
    debs = glob.glob(os.path.join(work.name, '*.deb'))
    if len(debs) != 1:
        fail('cpack made %d packages' % len(debs))
    deb = debs[0]
    arch = run('dpkg', '--print-architecture').strip()
    if os.path.basename(deb) != 'kestrune_%s_%s.deb' % (version, arch):
        fail('package file %s' % os.path.basename(deb))

    fields = {}
    for key in ('Package', 'Version', 'Architecture', 'Depends', 'Section', 'Maintainer', 'Description'):
        fields[key] = run('dpkg-deb', '-f', deb, key).strip()
    if (fields['Package'], fields['Version'], fields['Architecture']) != ('kestrune', version, arch):
        fail('package fields %s' % fields)
    depends = depends_names(fields['Depends'])
    missing = [p for p in REQUIRED if p not in depends]
    if missing:
        fail('Depends lacks %s: %s' % (missing, fields['Depends']))
    if any(p.endswith('-dev') for p in depends):
        fail('Depends names a development package: %s' % fields['Depends'])

    # The files, as dpkg-deb lists them.
    listing = {}
    for line in run('dpkg-deb', '-c', deb).splitlines():
        parts = line.split(None, 5)
        name = parts[5]
        target = None
        if ' -> ' in name:
            name, target = name.split(' -> ', 1)
        name = name[2:] if name.startswith('./') else name
        if name and not name.endswith('/'):
            listing[name] = (parts[0][0], target)
    for name in listing:
        if not name.startswith(ALLOWED_TOP):
            fail('the package installs %s' % name)
        if re.search(r'\.so(\.\d+)*$', name):
            fail('the package carries a library of its own: %s' % name)
    expected = {'usr/lib/kestrune/Kestrunex': ('-', None), 'usr/lib/kestrune/Convert_RLO_RLV': ('-', None),
                'usr/lib/kestrune/SwissEphem': ('l', os.readlink(os.path.join(build, 'bin', 'SwissEphem'))),
                'usr/bin/kestrunex': ('l', '../lib/kestrune/Kestrunex'),
                'usr/bin/convert_rlo_rlv': ('l', '../lib/kestrune/Convert_RLO_RLV'),
                'usr/share/applications/kestrunex.desktop': ('-', None),
                'usr/share/applications/convert_rlo_rlv.desktop': ('-', None)}
    for size in sizes:
        expected['usr/share/icons/hicolor/%dx%d/apps/kestrune.png' % (size, size)] = ('-', None)
    for relative in installcheck.data_files(os.path.join(build, 'bin')):
        expected['usr/lib/kestrune/' + relative] = ('-', None)
    for name, kind in expected.items():
        if listing.get(name) != kind:
            fail('%s: %s in the package, expected %s' % (name, listing.get(name), kind))

    # The programs' libraries, the desktop entries as installed.
    root = os.path.join(work.name, 'root')
    run('dpkg-deb', '-x', deb, root)
    for program in installcheck.PROGRAMS.values():
        unmet = library_packages(os.path.join(root, 'usr', 'lib', 'kestrune', program)) - depends
        if unmet:
            fail('%s loads libraries of %s, which the package does not depend on' % (program, sorted(unmet)))
    for launcher in installcheck.PROGRAMS:
        installcheck.check_desktop_entry(os.path.join(root, 'usr', 'share', 'applications', launcher + '.desktop'),
                                         '/usr/bin/' + launcher)
    print('ok: %s, Depends: %s' % (os.path.basename(deb), fields['Depends']))


if __name__ == '__main__':
    main()
