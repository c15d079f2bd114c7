# The desktop install and the Debian package. `cmake --install` puts the game into the usual
# prefix layout; `cpack -G DEB` packs the same layout for /usr. A game's program goes to
# <prefix>/games, as Debian's rules for games ask (and its PATH holds).
include(GNUInstallDirs)
set(BP_INSTALL_GAMESDIR games CACHE PATH "Where the program is installed, below the prefix")

set(BP_RELEASE_DATE "2026-12-24")
set(BP_RELEASE_DATE_RFC2822 "Thu, 24 Dec 2026 00:00:00 +0000")
set(BP_MAINTAINER "Block Puzzle maintainers <maintainers@blockpuzzle.example>")
set(BP_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(BP_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")

# The icon set, drawn with the game's piece art by a program of the build.
add_executable(blockpuzzle-icons src/app/icons_main.cpp)
target_link_libraries(blockpuzzle-icons PRIVATE bp_game_shapes)
set(BP_ICON_FILES)
foreach(size ${BP_ICON_SIZES})
  list(APPEND BP_ICON_FILES "${BP_PACKAGING_OUT}/icons/icon-${size}.png")
endforeach()
add_custom_command(OUTPUT ${BP_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${BP_PACKAGING_OUT}/icons"
  COMMAND blockpuzzle-icons "${BP_PACKAGING_OUT}/icons" ${BP_ICON_SIZES}
  DEPENDS blockpuzzle-icons "${CMAKE_SOURCE_DIR}/assets/Colors.json"
  COMMENT "Drawing the app icons")

# The metainfo, the manual page and the Debian changelog carry the version and date.
configure_file(packaging/org.blockpuzzle.game.metainfo.xml.in
               "${BP_PACKAGING_OUT}/org.blockpuzzle.game.metainfo.xml" @ONLY)
configure_file(packaging/blockpuzzle.6.in "${BP_PACKAGING_OUT}/blockpuzzle.6" @ONLY)
configure_file(packaging/changelog.in "${BP_PACKAGING_OUT}/changelog" @ONLY)
# Compressed without names or times, so the package is the same for the same sources.
find_program(BP_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${BP_PACKAGING_OUT}/blockpuzzle.6.gz"
  COMMAND ${BP_GZIP} -9nc "${BP_PACKAGING_OUT}/blockpuzzle.6" > "${BP_PACKAGING_OUT}/blockpuzzle.6.gz"
  DEPENDS "${BP_PACKAGING_OUT}/blockpuzzle.6")
add_custom_command(OUTPUT "${BP_PACKAGING_OUT}/changelog.gz"
  COMMAND ${BP_GZIP} -9nc "${BP_PACKAGING_OUT}/changelog" > "${BP_PACKAGING_OUT}/changelog.gz"
  DEPENDS "${BP_PACKAGING_OUT}/changelog")
add_custom_target(bp_packaging ALL DEPENDS ${BP_ICON_FILES} "${BP_PACKAGING_OUT}/blockpuzzle.6.gz"
                                           "${BP_PACKAGING_OUT}/changelog.gz")

# The program finds its assets this far from itself once installed.
file(RELATIVE_PATH BP_INSTALLED_ASSETS "${CMAKE_INSTALL_PREFIX}/${BP_INSTALL_GAMESDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/blockpuzzle/assets")
target_compile_definitions(bp_app PUBLIC BP_INSTALLED_ASSETS="${BP_INSTALLED_ASSETS}")

# The shipped program resolves its symbols at start and then keeps its relocations read-only,
# as Debian's hardening asks of a package's programs.
# The window program goes beside `blockpuzzle`, which hands windowed runs over to it.
set(BP_SHIPPED_PROGRAMS blockpuzzle)
if(TARGET blockpuzzle-window)
  list(APPEND BP_SHIPPED_PROGRAMS blockpuzzle-window)
endif()
foreach(program ${BP_SHIPPED_PROGRAMS})
  target_link_options(${program} PRIVATE -Wl,-z,relro -Wl,-z,now)
endforeach()
install(TARGETS ${BP_SHIPPED_PROGRAMS} RUNTIME DESTINATION "${BP_INSTALL_GAMESDIR}")
install(DIRECTORY assets/ DESTINATION "${CMAKE_INSTALL_DATADIR}/blockpuzzle/assets")
# The desktop entry starts the program by its full installed path, which is known only when
# installing (`cmake --install --prefix` may choose another prefix): a prefix's games folder is
# seldom on a session's PATH, and /usr/games is not on every one.
install(CODE "
  set(BP_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${BP_INSTALL_GAMESDIR}/blockpuzzle\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/org.blockpuzzle.game.desktop.in\"
                 \"${BP_PACKAGING_OUT}/installed/org.blockpuzzle.game.desktop\" @ONLY)
  file(INSTALL \"${BP_PACKAGING_OUT}/installed/org.blockpuzzle.game.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")
install(FILES "${BP_PACKAGING_OUT}/org.blockpuzzle.game.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size ${BP_ICON_SIZES})
  install(FILES "${BP_PACKAGING_OUT}/icons/icon-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME org.blockpuzzle.game.png)
endforeach()
install(FILES "${BP_PACKAGING_OUT}/blockpuzzle.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES packaging/copyright "${BP_PACKAGING_OUT}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_PACKAGE_NAME blockpuzzle)
set(CPACK_PACKAGE_VENDOR "Block Puzzle maintainers")
set(CPACK_PACKAGE_CONTACT "${BP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block puzzle game: fill rows and columns on an 8x8 board")
set(CPACK_PACKAGE_DESCRIPTION "A single-player puzzle on an 8 by 8 board. Drag the shapes of the
tray onto the board: every piece scores a point, and every full row or column
scores eight more and bursts away. The game is over when no shape in the tray
fits anywhere; the best score is kept. Play with the mouse, a touch screen,
the keyboard or a gamepad.")
set(CPACK_STRIP_FILES ON)
# The package is staged with DESTDIR below its real prefix, so what the install writes of its
# prefix (the desktop entry's command) names /usr, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window opens these while it runs rather than linking them, so the scan of linked
# libraries above does not see them; the versions are the first to export every function the
# window looks up (TTF_SetFontWrappedAlign, Mix_PlayChannel as a function).
if(BP_WINDOW)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-ttf-2.0-0 (>= 2.20.0), libsdl2-mixer-2.0-0 (>= 2.6.0)")
  # Xlib linked into the window program reads the X locale files the shared Xlib ships.
  if(BP_SDL2_ARCHIVE AND BP_X11_ARCHIVE)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libx11-data")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BP_MAINTAINER}")
include(CPack)
