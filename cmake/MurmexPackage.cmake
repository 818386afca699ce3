# The Debian package (`cmake --build DIR --target package`): the console, the simulator, the
# demo-profile maker and the report command, with a desktop entry and an icon. The string table
# and the display pictures are compiled into the programs' Qt resources, so no data files follow.
if(NOT MURMEX_BUILD_APP)
  return()
endif()

include(GNUInstallDirs)
# murmex-legacy-helper reads an older installation's tables and metafile pictures for the console
# and murmex-import-legacy; the console finds it beside itself.
install(TARGETS murmex-control murmex-cusim murmex-demo-profile murmex-report
  murmex-import-legacy murmex-legacy-helper
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/murmex-control.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The PNG is rendered from the SVG: rsvg-convert -w 256 -h 256 murmex-control.svg
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/murmex-control.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/murmex-control.png"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murmex-control)
set(CPACK_PACKAGE_VENDOR "Murmex Control")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Operator's console for the Murmex conference system")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Operator's console for the Murmex conference system
Speaker lists, channels, roll calls, weighted votes, the public display and the delegate
database for a Murmex central unit on a serial line, with a simulated central unit for
training without hardware.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Murmex Control developers")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps finds the libraries the programs link; Qt loads the SQLite and PostgreSQL
# drivers as plugins, which it cannot see. Qt's own dialogs speak Russian with the translation
# catalogs; backups of server databases are made with PostgreSQL's own client programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libwmf draws a metafile's texts with the URW fonts and does not start without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, postgresql-client")
include(CPack)
