# Installing (cmake --install, with any prefix) and the Debian package
# (cpack -G DEB, see tools/package.sh). The program and every file it reads
# go under one directory, ONDARI_INSTALL_DIR, since it finds them beside
# itself; the command on the PATH is a link to it. The launcher and the icon
# go where desktops look for them.
include(GNUInstallDirs)

set(ONDARI_INSTALL_DIR "lib/ondari" CACHE STRING "Where the program and its files go, under the prefix")
option(ONDARI_DEBIAN_PACKAGE
       "Install for the Debian package: the Korean font as a link to fonts-nanum's, and the package's docs" OFF)

install(TARGETS ondari ondari-report RUNTIME DESTINATION ${ONDARI_INSTALL_DIR})
# The centre's service, with its systemd unit (not enabled: IT sets its
# address and certificate first).
set(_ondari_programs ondari ondari-report)
if(TARGET ondari-centre)
  install(TARGETS ondari-centre RUNTIME DESTINATION ${ONDARI_INSTALL_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/ondari-centre.service DESTINATION lib/systemd/system)
  list(APPEND _ondari_programs ondari-centre)
endif()
install(FILES ${ONDARI_WINDOW_ICON} DESTINATION ${ONDARI_INSTALL_DIR}/assets/app_icon)
install(FILES ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md DESTINATION ${ONDARI_INSTALL_DIR})

if(ONDARI_DEBIAN_PACKAGE)
  # Debian has the font already: the package links to it and depends on it.
  # A relative link, as links within /usr should be.
  install(CODE "
    set(fonts \"\${CMAKE_INSTALL_PREFIX}/${ONDARI_INSTALL_DIR}/assets/fonts\")
    file(RELATIVE_PATH target \"\${fonts}\" \"${ONDARI_KOREAN_FONT}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${fonts}\")
    file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${fonts}/malgun.ttf\" SYMBOLIC)")
elseif(EXISTS ${ONDARI_KOREAN_FONT})
  install(FILES ${ONDARI_KOREAN_FONT} DESTINATION ${ONDARI_INSTALL_DIR}/assets/fonts RENAME malgun.ttf)
endif()

# bin/ondari -> the program (and bin/ondari-report -> the staff report), by
# relative links so that the tree can move.
foreach(_ondari_program ${_ondari_programs})
  file(RELATIVE_PATH _ondari_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${ONDARI_INSTALL_DIR}/${_ondari_program}")
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${_ondari_from_bin}\" \"\${bin}/${_ondari_program}\" SYMBOLIC)")
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/ondari.desktop ${CMAKE_SOURCE_DIR}/packaging/ondari-report.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ondari.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages, compressed as Debian wants them (gzip -n: no time stamp).
find_program(ONDARI_GZIP gzip)
if(ONDARI_GZIP)
  set(_ondari_docs ${CMAKE_BINARY_DIR}/package_docs)
  set(_ondari_docs_out)
  foreach(_ondari_doc ondari.6 ondari-report.6 ondari-centre.8 changelog)
    add_custom_command(OUTPUT ${_ondari_docs}/${_ondari_doc}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_ondari_docs}
      COMMAND sh -c "${ONDARI_GZIP} -9nc '${CMAKE_SOURCE_DIR}/packaging/${_ondari_doc}' > '${_ondari_docs}/${_ondari_doc}.gz'"
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${_ondari_doc} VERBATIM)
    list(APPEND _ondari_docs_out ${_ondari_docs}/${_ondari_doc}.gz)
  endforeach()
  add_custom_target(ondari_package_docs ALL DEPENDS ${_ondari_docs_out})
  install(FILES ${_ondari_docs}/ondari.6.gz ${_ondari_docs}/ondari-report.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  if(TARGET ondari-centre)
    install(FILES ${_ondari_docs}/ondari-centre.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
  endif()
  if(ONDARI_DEBIAN_PACKAGE)
    install(FILES ${_ondari_docs}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ondari)
    # The font's licence and the libraries' notices, as in the Windows zip.
    include(${CMAKE_SOURCE_DIR}/cmake/notices.cmake)
    ondari_write_notices(${CMAKE_BINARY_DIR}/notices)
    install(FILES ${CMAKE_BINARY_DIR}/notices/FONT_LICENSE.txt ${CMAKE_BINARY_DIR}/notices/THIRD_PARTY_NOTICES.txt
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ondari)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondari)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ondari maintainers <maintainers@users.noreply.c-seed-fb34760f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "training game: pick the feeling a drawn face shows")
# One string, not a list: set() with several arguments joins them with ";",
# and every ";" of the text would be taken for such a joint.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Ondari is a calm training game for older adults that exercises social\n"
    "cognition. It shows a drawn face and asks which feeling it shows, from three\n"
    "or four Korean names of feelings; a game is 20 levels of 5 questions. It is\n"
    "played with a mouse, a touch screen or the keyboard, in large type.\n"
    "Every play session adds one row to a CSV log that care staff can read, and\n"
    "every answer one row to an answer log; ondari-report (the launcher\n"
    "\"Ondari records\") turns both into a report for the staff in the browser.")
# The description's quotes and semicolons reach the package as written.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links against, found by dpkg-shlibdeps, and the font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
# Reading aloud speaks through speech-dispatcher, whose client library the
# program loads when the player first switches it on; without it the switch
# says there is no Korean voice.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher, speech-dispatcher-espeak-ng")
# When the game cannot start, SDL shows its box through zenity on a Linux
# desktop; without it the player may see nothing (the line on stderr stays).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity")
include(CPack)
