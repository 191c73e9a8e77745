# Installation and the Debian package.
#
# `cmake --install <build> [--prefix <folder>]` lays out under the prefix:
#   lib/kestrune/          the program folder as the build's bin/ holds it:
#                          Kestrunex, Convert_RLO_RLV, "dll/", the "SwissEphem"
#                          link to the ephemeris files and "factory/" (the
#                          factory data tree, copied whole)
#   bin/kestrunex, bin/convert_rlo_rlv
#                          links to the two programs (each finds its program
#                          folder through the link)
#   share/applications/    a desktop entry for each program
#   share/icons/hicolor/   the application icon "kestrune"
#   share/man/man1/        the manual pages kestrunex.1.gz, convert_rlo_rlv.1.gz
#   share/doc/kestrune/    "copyright" (who holds the rights to what is
#                          installed, and the licences) and
#                          "changelog.Debian.gz"
# The programs never write into it: the user's files live in the documents
# folder. `cpack -G DEB` (scripts/package) makes the Debian package of the
# same layout under /usr.

include(GNUInstallDirs)
set(KESTRUNE_INSTALL_PROGRAM_DIR lib/kestrune CACHE STRING
    "Program folder of the installed programs, relative to the installation prefix")

install(TARGETS Kestrunex Convert_RLO_RLV RUNTIME DESTINATION ${KESTRUNE_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${KESTRUNE_BIN_DIR}/dll ${KESTRUNE_BIN_DIR}/factory
        DESTINATION ${KESTRUNE_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${KESTRUNE_BIN_DIR}/help DESTINATION ${KESTRUNE_INSTALL_PROGRAM_DIR})

# The launchers, links relative to the prefix.
file(RELATIVE_PATH program_from_bindir /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KESTRUNE_INSTALL_PROGRAM_DIR})
set(launchers_dir ${CMAKE_BINARY_DIR}/launchers)
file(MAKE_DIRECTORY ${launchers_dir})
file(CREATE_LINK ${program_from_bindir}/Kestrunex ${launchers_dir}/kestrunex SYMBOLIC)
file(CREATE_LINK ${program_from_bindir}/Convert_RLO_RLV ${launchers_dir}/convert_rlo_rlv SYMBOLIC)
install(FILES ${launchers_dir}/kestrunex ${launchers_dir}/convert_rlo_rlv DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entries name their launcher by its installed path, and the
# "SwissEphem" link leads from the installed program folder to the ephemeris
# files: both are known only when installing (cmake --install --prefix, the
# package's /usr).
install(CODE "set(KESTRUNE_DESKTOP_SOURCES \"${PROJECT_SOURCE_DIR}/data/desktop\")
set(KESTRUNE_INSTALL_WORK \"${CMAKE_BINARY_DIR}/installing\")
set(KESTRUNE_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(KESTRUNE_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
set(KESTRUNE_INSTALL_PROGRAM_DIR \"${KESTRUNE_INSTALL_PROGRAM_DIR}\")
set(KESTRUNE_EPHE_SOURCE \"${KESTRUNE_EPHE_SOURCE}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallPathFiles.cmake)

install(DIRECTORY ${KESTRUNE_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${KESTRUNE_DOC_DIR}/kestrunex.1.gz ${KESTRUNE_DOC_DIR}/convert_rlo_rlv.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KESTRUNE_DOC_DIR}/copyright ${KESTRUNE_DOC_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrune)

# The Debian package: the run-time libraries found by dpkg-shlibdeps from the
# programs, and what the programs load without linking it: Qt's platform
# plugins, the ephemeris files and the fonts that stand in for the ones the
# chart pages name. Qt's own catalogues (the Spanish texts of its dialogs)
# are recommended: without them those dialogs speak English.
# The maintainer and the Debian revision are settings of data/doc (the
# changelog names them too).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "astrology workstation: charts, contacts and reports")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrune keeps a contacts database of persons and their dated events,
computes charts through the Swiss Ephemeris (points, fifteen house systems,
aspects, directions, progressions, returns), draws up to four chart wheels
with tables and panels, prints and exports them, runs analysis tools and
composes written reports. Convert_RLO_RLV converts contact files of the
older text format.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KESTRUNE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KESTRUNE_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, swe-basic-data, swe-standard-data, fonts-dejavu-core, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
