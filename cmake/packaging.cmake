# Installation and the Debian package.
#
# Layout under the prefix:
#   bin/quadrivo, bin/quadrivo-headless   launchers (packaging/launcher.sh.in)
#   lib/quadrivo/                         the real executables
#   share/quadrivo/                       every data file the program reads
#   share/applications/quadrivo.desktop, share/icons/hicolor/64x64/apps/quadrivo.png
# The program reads its data from its current directory and takes no command line, so the
# launcher of the game changes into the data folder before it starts the game.
include(GNUInstallDirs)

set(QUADRIVO_INSTALL_PROGRAMDIR lib/quadrivo CACHE STRING
  "Where the real executables are installed, relative to the prefix")
set(QUADRIVO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quadrivo CACHE STRING
  "Where the data files are installed, relative to the prefix")
set(QUADRIVO_ICON_SIZE 64)
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)

# The files the program opens, with the acknowledgement that ships with the font data.
set(QUADRIVO_DATA_FILES
  EGAVGA.BGI LITT.CHR HERSHEY.TXT
  quadrivo.pie quadrivo.ico win.ico arrow1.ico arrow2.ico jaque.ico jMate.ico quadrivo.bar credits.log)
list(TRANSFORM QUADRIVO_DATA_FILES PREPEND ${QUADRIVO_DIST_DIR}/ OUTPUT_VARIABLE data_paths)
install(FILES ${data_paths} DESTINATION ${QUADRIVO_INSTALL_DATADIR})

# Each launcher finds the program and data folders relative to its own directory.
file(RELATIVE_PATH program_dir_from_bin
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_PROGRAMDIR})
file(RELATIVE_PATH data_dir_from_bin
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_DATADIR})
set(launched_programs quadrivo-headless)
if(TARGET quadrivo)
  list(APPEND launched_programs quadrivo)
endif()
foreach(LAUNCHED IN LISTS launched_programs)
  set(PROGRAM_DIR_FROM_BIN ${program_dir_from_bin})
  set(DATA_DIR_FROM_BIN ${data_dir_from_bin})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/launcher.sh.in ${packaging_dir}/${LAUNCHED} @ONLY)
  install(TARGETS ${LAUNCHED} DESTINATION ${QUADRIVO_INSTALL_PROGRAMDIR})
  install(PROGRAMS ${packaging_dir}/${LAUNCHED} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The desktop icon, made from the window icon at build time; it and the desktop entry are
# installed only with the game.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/generators/icon ${CMAKE_BINARY_DIR}/tools/generators/icon)
set(icon_png ${packaging_dir}/quadrivo.png)
add_custom_command(
  OUTPUT ${icon_png}
  COMMAND quadrivo_make_icon ${QUADRIVO_DIST_DIR}/quadrivo.ico ${icon_png} ${QUADRIVO_ICON_SIZE}
  DEPENDS quadrivo_make_icon quadrivo_pictures ${QUADRIVO_DIST_DIR}/quadrivo.ico
  COMMENT "Making the desktop icon quadrivo.png"
  VERBATIM)
add_custom_target(quadrivo_desktop_icon ALL DEPENDS ${icon_png})
if(TARGET quadrivo)
  install(FILES ${icon_png}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${QUADRIVO_ICON_SIZE}x${QUADRIVO_ICON_SIZE}/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/quadrivo.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# The .deb: cpack -G DEB, or the package target.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadrivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quadrivo developers")
set(CPACK_PACKAGE_CONTACT "Quadrivo developers <quadrivo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess for two players sharing one computer")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quadrivo developers <quadrivo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION
"One board on a 640 x 480, 16-colour screen, White and Black taking turns at
the same keyboard and mouse, the program refereeing every move. All texts are
in Spanish. The package also holds quadrivo-headless, which plays the program
from an input script and writes screenshots.")
find_program(QUADRIVO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUADRIVO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-dev the shared libraries the executables link are named by hand.
  set(runtime_packages libc6 libstdc++6 libpng16-16)
  if(TARGET quadrivo)
    list(APPEND runtime_packages libsdl2-2.0-0)
  endif()
  list(JOIN runtime_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
include(CPack)
