# Run by the install step: what names installed paths. The desktop entries
# of the two programs, each naming its launcher by the installed path, go
# into share/applications; the program folder's "SwissEphem" link leads to
# the ephemeris files, relative when the link and the files are under one
# top-level folder (/usr/lib/kestrune -> ../../share/libswe/ephe), as Debian
# asks, absolute otherwise (an installation under /opt or a home folder).
# Set before it: KESTRUNE_DESKTOP_SOURCES (the <name>.desktop.in files),
# KESTRUNE_INSTALL_WORK (a build folder), KESTRUNE_INSTALL_BINDIR,
# KESTRUNE_INSTALL_DATADIR and KESTRUNE_INSTALL_PROGRAM_DIR (relative to the
# prefix), KESTRUNE_EPHE_SOURCE (the folder of the ephemeris files).

# A relative prefix (cmake --install --prefix) is taken from the folder the
# installation runs in.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  execute_process(COMMAND pwd OUTPUT_VARIABLE cwd OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(prefix "${cwd}/${prefix}")
endif()
cmake_path(NORMAL_PATH prefix)
# The files are written into a work folder of their own destination, so
# that installations into other places at the same time (the tests) keep
# their own.
string(MD5 destination "$ENV{DESTDIR}|${prefix}")
set(work "${KESTRUNE_INSTALL_WORK}/${destination}")
foreach(name kestrunex convert_rlo_rlv)
  set(launcher "${prefix}/${KESTRUNE_INSTALL_BINDIR}/${name}")
  # A path with blanks is quoted, as the desktop entry format asks.
  if(launcher MATCHES "[ \t]")
    set(launcher "\"${launcher}\"")
  endif()
  configure_file("${KESTRUNE_DESKTOP_SOURCES}/${name}.desktop.in" "${work}/${name}.desktop" @ONLY
                 NEWLINE_STYLE UNIX)
  file(INSTALL "${work}/${name}.desktop"
       DESTINATION "${CMAKE_INSTALL_PREFIX}/${KESTRUNE_INSTALL_DATADIR}/applications")
endforeach()

set(program_folder "${prefix}/${KESTRUNE_INSTALL_PROGRAM_DIR}")
cmake_path(NORMAL_PATH program_folder)
string(REGEX MATCH "^/[^/]*" link_top "${program_folder}")
string(REGEX MATCH "^/[^/]*" ephe_top "${KESTRUNE_EPHE_SOURCE}")
if(link_top STREQUAL ephe_top)
  file(RELATIVE_PATH ephemeris "${program_folder}" "${KESTRUNE_EPHE_SOURCE}")
else()
  set(ephemeris "${KESTRUNE_EPHE_SOURCE}")
endif()
file(REMOVE "${work}/SwissEphem")
file(CREATE_LINK "${ephemeris}" "${work}/SwissEphem" SYMBOLIC)
file(INSTALL "${work}/SwissEphem" DESTINATION "${CMAKE_INSTALL_PREFIX}/${KESTRUNE_INSTALL_PROGRAM_DIR}")
