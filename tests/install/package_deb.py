#!/usr/bin/python3
"""Builds the Debian package of a build folder with CPack (as scripts/package
does with its own build) and checks it with dpkg-deb: its name, version and
architecture; the files (the program folder as the build's, links,
desktop entries, icons, manual pages, copyright and changelog, and nothing
else: no library of its own); its dependencies: every shared library the
two programs load comes from a package it depends on, and so do the Qt
platform plugins, the ephemeris files and the fonts; Qt's catalogues are
recommended. Then what Debian's policy asks of the files: the copyright
file in Debian's machine-readable format gives every shipped work of others
its licence (with the text, or the system's copy of it), the changelog is
of this version and maintainer, the manual pages are complete, the links
under /usr are relative, and the programs are position independent and
linked with full RELRO (BIND_NOW).

usage: package_deb.py <cpack> <build folder> <version>-<revision> <icon size>...
"""
import fnmatch
import glob
import gzip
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
ALLOWED_TOP = ('usr/bin/', 'usr/lib/kestrune/', 'usr/share/applications/', 'usr/share/icons/hicolor/',
               'usr/share/man/man1/', 'usr/share/doc/kestrune/')
RECOMMENDED = ['qt6-translations-l10n']
DOC = 'usr/share/doc/kestrune/'
MAN_PAGES = {'kestrunex': 'Kestrunex', 'convert_rlo_rlv': 'Convert_RLO_RLV'}
# The licence of each kind of shipped file, as the copyright file must give
# it, and a line of each licence's text: the copyright file carries the
# text, or names the system's copy of it.
LICENCE_OF = [('usr/lib/kestrune/Kestrunex', 'AGPL-3+'), ('usr/lib/kestrune/Convert_RLO_RLV', 'AGPL-3+'),
              ('usr/lib/kestrune/dll/encode.dll', 'OFL-1.1'), ('usr/lib/kestrune/dll/encode_02.dll', 'OFL-1.1'),
              ('usr/lib/kestrune/dll/images/*.svg', 'LGPL-3+'),
              ('usr/lib/kestrune/factory/Fendrow/Lugares Geograficos LGV/Atlas mundial.lgv', 'CC-BY-4.0')]
LICENCE_TEXT = {'AGPL-3+': 'GNU AFFERO GENERAL PUBLIC LICENSE', 'OFL-1.1': 'SIL OPEN FONT LICENSE Version 1.1',
                'CC-BY-4.0': 'Creative Commons Attribution 4.0 International Public License',
                'LGPL-3+': '/usr/share/common-licenses/LGPL-3', 'CC0-1.0': '/usr/share/common-licenses/CC0-1.0'}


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


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file, as dictionaries
    of their fields (a field's continuation lines joined to it)."""
    paragraphs = []
    for block in re.split(r'\n[ \t]*\n', text.strip('\n')):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1].isspace() and name:
                fields[name] += '\n' + line
                continue
            name, colon, value = line.partition(':')
            if not colon:
                fail('copyright: not a field: %r' % line)
            fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def licence_names(field):
    return re.split(r'\s+(?:and|or)\s+', field.splitlines()[0].strip())


def check_copyright(path, listing):
    """Debian's machine-readable format; the program's own copyright line;
    every named licence defined with its text or the system's copy of it;
    every Files pattern matching shipped files; the shipped works of others
    under their licences (the last paragraph that matches a file holds)."""
    with open(path, encoding='utf-8') as f:
        paragraphs = dep5_paragraphs(f.read())
    if paragraphs[0].get('Format') != 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/':
        fail('copyright: no machine-readable Format header')
    files = [p for p in paragraphs[1:] if 'Files' in p]
    texts = {p['License'].splitlines()[0].strip(): p['License'] for p in paragraphs[1:] if 'Files' not in p}
    if not files or files[0]['Files'] != '*' or 'Kestrune' not in files[0].get('Copyright', ''):
        fail('copyright: the first Files paragraph is not the program\'s own (Files: *, its copyright line)')
    for paragraph in files:
        if not paragraph.get('Copyright') or not paragraph.get('License'):
            fail('copyright: Files %s lacks Copyright or License' % paragraph['Files'])
        for name in licence_names(paragraph['License']):
            if name not in texts:
                fail('copyright: no License paragraph for %s' % name)
        patterns = paragraph['Files'].split()
        if patterns != ['*'] and not any(fnmatch.fnmatchcase(f, p) for p in patterns for f in listing):
            fail('copyright: Files %s matches nothing in the package' % paragraph['Files'])
    for name, text in texts.items():
        for common in re.findall(r'/usr/share/common-licenses/[\w.+-]+', text):
            if not os.path.isfile(common):
                fail('copyright: %s names %s, which the system lacks' % (name, common))
        if LICENCE_TEXT.get(name, '') not in text or len(text.splitlines()) < 2:
            fail('copyright: the License paragraph of %s has not its text' % name)
    for pattern, licence in LICENCE_OF:
        matched = [f for f in listing if fnmatch.fnmatchcase(f, pattern)]
        if not matched:
            fail('the package has no %s' % pattern)
        for name in matched:
            holding = [p for p in files if any(fnmatch.fnmatchcase(name, q) for q in p['Files'].split())][-1]
            if licence not in licence_names(holding['License']):
                fail('copyright: %s is under %s, not %s' % (name, holding['License'].splitlines()[0], licence))


def check_changelog(path, version, maintainer):
    """A Debian changelog of this package, version and maintainer, read by
    dpkg's own parser."""
    with gzip.open(path, 'rb') as f:
        text = f.read()
    with tempfile.NamedTemporaryFile(suffix='.changelog') as plain:
        plain.write(text)
        plain.flush()
        parsed = {key: run('dpkg-parsechangelog', '-l', plain.name, '-S', key).strip()
                  for key in ('Source', 'Version', 'Maintainer', 'Distribution', 'Date')}
    if (parsed['Source'], parsed['Version'], parsed['Maintainer']) != ('kestrune', version, maintainer):
        fail('changelog.Debian.gz: %s, expected kestrune %s by %s' % (parsed, version, maintainer))
    if not parsed['Distribution'] or not parsed['Date']:
        fail('changelog.Debian.gz: no distribution or date: %s' % parsed)


def check_man_page(path, name):
    """A compressed page of section 1 with NAME ("name \\- what it is"),
    SYNOPSIS, DESCRIPTION, FILES and SEE ALSO (naming the other program's
    page)."""
    with gzip.open(path, 'rt', encoding='utf-8') as f:
        page = f.read()
    if not re.search(r'^\.TH %s 1 ' % re.escape(name.upper()), page, re.M):
        fail('%s: no .TH %s 1' % (path, name.upper()))
    sections = dict(re.findall(r'^\.SH "?([A-Z ]+?)"?\n(.*?)(?=^\.SH |\Z)', page, re.M | re.S))
    for section in ('NAME', 'SYNOPSIS', 'DESCRIPTION', 'FILES', 'SEE ALSO'):
        if not sections.get(section, '').strip():
            fail('%s: no section %s' % (path, section))
    if not re.match(r'%s \\- \S' % re.escape(name), sections['NAME']):
        fail('%s: NAME is not "%s \\- ...": %r' % (path, name, sections['NAME']))
    if name not in sections['SYNOPSIS']:
        fail('%s: the synopsis does not name %s' % (path, name))
    for other in MAN_PAGES:
        if other != name and '.BR %s (1)' % other not in sections['SEE ALSO']:
            fail('%s: SEE ALSO does not name %s(1)' % (path, other))


def check_hardening(program):
    """Position independent, with a read-only relocation segment, every
    symbol bound at start (BIND_NOW)."""
    elf = run('readelf', '-W', '-h', '-l', '-d', program)
    if not re.search(r'^\s*Type:\s+DYN\b', elf, re.M) or not re.search(r'\(FLAGS_1\).*\bPIE\b', elf):
        fail('%s is not position independent' % program)
    if 'GNU_RELRO' not in elf:
        fail('%s has no RELRO segment' % program)
    if not re.search(r'\(FLAGS\)\s+.*\bBIND_NOW\b', elf):
        fail('%s is not linked with -z now: no BIND_NOW in its dynamic section' % program)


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
    for key in ('Package', 'Version', 'Architecture', 'Depends', 'Recommends', 'Section', 'Maintainer',
                'Description'):
        fields[key] = run('dpkg-deb', '-f', deb, key).strip()
    if (fields['Package'], fields['Version'], fields['Architecture']) != ('kestrune', version, arch):
        fail('package fields %s' % fields)
    depends = depends_names(fields['Depends'])
    missing = [p for p in REQUIRED if p not in depends]
    if missing:
        fail('Depends lacks %s: %s' % (missing, fields['Depends']))
    if any(p.endswith('-dev') for p in depends):
        fail('Depends names a development package: %s' % fields['Depends'])
    if not set(RECOMMENDED) <= depends_names(fields['Recommends']) | depends:
        fail('neither Depends nor Recommends names %s: %s' % (RECOMMENDED, fields))
    if not re.fullmatch(r'[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>', fields['Maintainer']) or re.search(
            r'@(localhost|127\.)', fields['Maintainer']):
        fail('Maintainer is not a name and an address: %s' % fields['Maintainer'])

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
    # Links under /usr lead relatively to what they name, as Debian asks.
    ephemeris = os.readlink(os.path.join(build, 'bin', 'SwissEphem'))
    expected = {'usr/lib/kestrune/Kestrunex': ('-', None), 'usr/lib/kestrune/Convert_RLO_RLV': ('-', None),
                'usr/lib/kestrune/SwissEphem': ('l', os.path.relpath(ephemeris, '/usr/lib/kestrune')),
                'usr/bin/kestrunex': ('l', '../lib/kestrune/Kestrunex'),
                'usr/bin/convert_rlo_rlv': ('l', '../lib/kestrune/Convert_RLO_RLV'),
                'usr/share/applications/kestrunex.desktop': ('-', None),
                'usr/share/applications/convert_rlo_rlv.desktop': ('-', None),
                DOC + 'copyright': ('-', None), DOC + 'changelog.Debian.gz': ('-', None)}
    for page in MAN_PAGES:
        expected['usr/share/man/man1/%s.1.gz' % page] = ('-', None)
    for name, (kind, target) in listing.items():
        if kind == 'l' and target.startswith('/'):
            fail('the link %s -> %s is absolute' % (name, target))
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
    for program in installcheck.PROGRAMS.values():
        check_hardening(os.path.join(root, 'usr', 'lib', 'kestrune', program))
    check_copyright(os.path.join(root, DOC, 'copyright'), listing)
    check_changelog(os.path.join(root, DOC, 'changelog.Debian.gz'), version, fields['Maintainer'])
    for page in MAN_PAGES:
        check_man_page(os.path.join(root, 'usr', 'share', 'man', 'man1', page + '.1.gz'), page)
    print('ok: %s, Depends: %s; Recommends: %s' % (os.path.basename(deb), fields['Depends'], fields['Recommends']))


if __name__ == '__main__':
    main()
