# Run by the install step: writes the desktop entries of the two programs,
# each naming its launcher by the installed path, and installs them into
# share/applications. Set before it: KESTRUNE_DESKTOP_SOURCES (the
# <name>.desktop.in files), KESTRUNE_DESKTOP_WORK (a build folder),
# KESTRUNE_INSTALL_BINDIR and KESTRUNE_INSTALL_DATADIR (relative to the prefix).

# A relative prefix (cmake --install --prefix) is taken from the folder the
# installation runs in.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  execute_process(COMMAND pwd OUTPUT_VARIABLE cwd OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(prefix "${cwd}/${prefix}")
endif()
# The entries are written into a work folder of their own destination, so
# that installations into other places at the same time (the tests) keep
# their own.
string(MD5 destination "$ENV{DESTDIR}|${prefix}")
set(work "${KESTRUNE_DESKTOP_WORK}/${destination}")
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
