# Installation, in the layout debian/rules asks for or in a plain prefix.
#
# Layout under the prefix (debian/rules sets the package's, in brackets):
#   bin/ [games/]                            the launchers (packaging/launcher.sh.in)
#   lib/quadrivo/ [lib/games/quadrivo/]      the real executables
#   share/quadrivo/ [share/games/quadrivo/]  every data file the program reads
#   share/applications/, share/metainfo/, share/icons/hicolor/NxN/apps/, share/man/man6/
# The program reads its data from its current directory and takes no command line, so the
# launcher of the game changes into the data folder before it starts the game.
include(GNUInstallDirs)

set(QUADRIVO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
  "Where the launchers are installed, relative to the prefix")
set(QUADRIVO_INSTALL_PROGRAMDIR lib/quadrivo CACHE STRING
  "Where the real executables are installed, relative to the prefix")
set(QUADRIVO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quadrivo CACHE STRING
  "Where the data files are installed, relative to the prefix")
# The desktop entry and the AppStream metainfo are named after it.
set(QUADRIVO_APP_ID org.quadrivo.quadrivo)
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)

# The files the program opens, with the acknowledgement that ships with the font data.
set(QUADRIVO_DATA_FILES
  EGAVGA.BGI LITT.CHR HERSHEY.TXT
  quadrivo.pie quadrivo.ico win.ico arrow1.ico arrow2.ico jaque.ico jMate.ico quadrivo.bar credits.log)
list(TRANSFORM QUADRIVO_DATA_FILES PREPEND ${QUADRIVO_DIST_DIR}/ OUTPUT_VARIABLE data_paths)
install(FILES ${data_paths} DESTINATION ${QUADRIVO_INSTALL_DATADIR})

# Each launcher finds the program and data folders relative to its own directory.
file(RELATIVE_PATH program_dir_from_bin
  ${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_PROGRAMDIR})
file(RELATIVE_PATH data_dir_from_bin
  ${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_DATADIR})
set(launched_programs quadrivo-headless)
if(TARGET quadrivo)
  list(APPEND launched_programs quadrivo)
endif()
foreach(LAUNCHED IN LISTS launched_programs)
  set(PROGRAM_DIR_FROM_BIN ${program_dir_from_bin})
  set(DATA_DIR_FROM_BIN ${data_dir_from_bin})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/launcher.sh.in ${packaging_dir}/${LAUNCHED} @ONLY)
  install(TARGETS ${LAUNCHED} DESTINATION ${QUADRIVO_INSTALL_PROGRAMDIR})
  install(PROGRAMS ${packaging_dir}/${LAUNCHED} DESTINATION ${QUADRIVO_INSTALL_BINDIR})
  # The manual page names the folders of this installation: it is made when installing, with
  # the prefix given then (cmake --install --prefix).
  set(page ${packaging_dir}/man/${LAUNCHED}.6)
  install(CODE "
    set(DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_DATADIR}\")
    set(PROGRAM_DIR \"\${CMAKE_INSTALL_PREFIX}/${QUADRIVO_INSTALL_PROGRAMDIR}\")
    set(PROJECT_VERSION ${PROJECT_VERSION})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${LAUNCHED}.6.in ${page} @ONLY)")
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The desktop icons, made from the window icon at build time: its 16 x 16 picture at whole
# multiples, so every size is as sharp as the original. They, the desktop entry and the
# metainfo are installed only with the game.
set(QUADRIVO_ICON_SIZES 16 32 48 64 128 256)
set(icon_pngs "")
foreach(size IN LISTS QUADRIVO_ICON_SIZES)
  set(icon_png ${packaging_dir}/icons/${size}x${size}/quadrivo.png)
  add_custom_command(
    OUTPUT ${icon_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_dir}/icons/${size}x${size}
    COMMAND quadrivo_make_icon ${QUADRIVO_DIST_DIR}/quadrivo.ico ${icon_png} ${size}
    DEPENDS quadrivo_make_icon quadrivo_pictures ${QUADRIVO_DIST_DIR}/quadrivo.ico
    COMMENT "Making the ${size} px desktop icon"
    VERBATIM)
  list(APPEND icon_pngs ${icon_png})
  if(TARGET quadrivo)
    install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endif()
endforeach()
add_custom_target(quadrivo_desktop_icons ALL DEPENDS ${icon_pngs})
if(TARGET quadrivo)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUADRIVO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUADRIVO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
