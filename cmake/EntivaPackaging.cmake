# What an installation adds to the programs, and the Debian package over it
# (cmake --build build --target package): icons rendered from the SVG in the hicolor sizes, manual
# pages made from each program's own --help, the AppStream metainfo, the Debian changelog and
# copyright. Included after every program's folder, so that a program's install() rule puts it into
# the package and its manual page is made as soon as its target exists.

find_program(RSVG_CONVERT rsvg-convert)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP gzip)
foreach(tool RSVG_CONVERT GZIP)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found: scripts/bootstrap installs what the packaging needs")
  endif()
endforeach()

set(ENTIVA_RELEASE_DATE "2026-12-14" CACHE STRING "Release date (yyyy-mm-dd) of the metainfo and the changelog")
set(ENTIVA_PACKAGE_MAINTAINER "Entiva Developers <packages@entiva.example>"
    CACHE STRING "The Maintainer field of the Debian package")
# AppStream takes screenshots by web address only. The picture to publish there is the one the
# widget tests make of the main window with the example model (build/pictures/app_main_window.png).
set(ENTIVA_SCREENSHOT_URL "https://entiva.example/screenshots/main-window.png"
    CACHE STRING "Web address of the main window's picture named in the AppStream metainfo")

set(ENTIVA_PACKAGING_BINARY_DIR "${CMAKE_BINARY_DIR}/packaging")
set(packaging "${CMAKE_SOURCE_DIR}/app/packaging")
set(made)

# Icons: the program's and the model file type's, at every size the desktops look for.
foreach(size 16 22 24 32 48 64 128 256)
  set(png "${ENTIVA_PACKAGING_BINARY_DIR}/icons/${size}/entiva.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${ENTIVA_PACKAGING_BINARY_DIR}/icons/${size}"
    COMMAND "${RSVG_CONVERT}" --width=${size} --height=${size} --output=${png} "${packaging}/entiva.svg"
    DEPENDS "${packaging}/entiva.svg" VERBATIM)
  list(APPEND made "${png}")
  set(dir "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}")
  install(FILES "${png}" DESTINATION "${dir}/apps")
  install(FILES "${png}" DESTINATION "${dir}/mimetypes" RENAME application-x-entiva-model.png)
endforeach()

# Manual pages from the programs' --help and --version, so that they never drift from the programs.
# A program's folder may hold packaging/PROGRAM.man with the page's name line and further sections.
foreach(program entiva entiva-cli schemora entiva-report)
  if(NOT TARGET ${program})
    continue()
  endif()
  get_target_property(dir ${program} SOURCE_DIR)
  set(include "${dir}/packaging/${program}.man")
  set(depends ${program} "${CMAKE_SOURCE_DIR}/cmake/manpage.py")
  if(EXISTS "${include}")
    list(APPEND depends "${include}")
  endif()
  set(page "${ENTIVA_PACKAGING_BINARY_DIR}/man/${program}.1")
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${ENTIVA_PACKAGING_BINARY_DIR}/man"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/cmake/manpage.py" "$<TARGET_FILE:${program}>"
            "${ENTIVA_RELEASE_DATE}" "${include}" "${page}"
    COMMAND "${GZIP}" -9nf "${page}"
    DEPENDS ${depends} VERBATIM)
  list(APPEND made "${page}.gz")
  install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()

configure_file("${packaging}/entiva.metainfo.xml.in" "${ENTIVA_PACKAGING_BINARY_DIR}/entiva.metainfo.xml" @ONLY)
install(FILES "${ENTIVA_PACKAGING_BINARY_DIR}/entiva.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The changelog's one entry: this version, dated by the release date.
execute_process(COMMAND date -u -R -d "${ENTIVA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE release_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${ENTIVA_PACKAGING_BINARY_DIR}/changelog.in"
     "entiva (${PROJECT_VERSION}) unstable; urgency=medium\n\n  * Release ${PROJECT_VERSION}.\n\n"
     " -- ${ENTIVA_PACKAGE_MAINTAINER}  ${release_date}\n")
configure_file("${ENTIVA_PACKAGING_BINARY_DIR}/changelog.in" "${ENTIVA_PACKAGING_BINARY_DIR}/changelog" COPYONLY)
add_custom_command(OUTPUT "${ENTIVA_PACKAGING_BINARY_DIR}/changelog.gz"
  COMMAND "${GZIP}" -9nkf "${ENTIVA_PACKAGING_BINARY_DIR}/changelog"
  DEPENDS "${ENTIVA_PACKAGING_BINARY_DIR}/changelog" VERBATIM)
list(APPEND made "${ENTIVA_PACKAGING_BINARY_DIR}/changelog.gz")
install(FILES "${ENTIVA_PACKAGING_BINARY_DIR}/changelog.gz" "${packaging}/copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/entiva")

add_custom_target(entiva_packaging ALL DEPENDS ${made})

# The Debian package. dpkg-shlibdeps finds the libraries the programs link; the Qt SQL drivers are
# plugins it cannot see, so the drivers of the systems the examples and tests use are named here, and
# so are the database client libraries that the programs open when they first call them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME entiva)
set(CPACK_PACKAGE_VENDOR "Entiva")
set(CPACK_PACKAGE_CONTACT "${ENTIVA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "database design with entity-relationship diagrams")
set(CPACK_PACKAGE_DESCRIPTION
    "Entiva draws relational databases as entity-relationship diagrams and\n"
    "generates the scripts that create them for PostgreSQL, MySQL and MariaDB,\n"
    "SQLite, Firebird and many other systems. It reads live databases into\n"
    "models, compares models with databases and with archived versions, writes\n"
    "alter scripts, validates and translates models, and has an SQL console.\n"
    "entiva-cli does the same from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-psql, libqt6sql6-mysql, libqt6sql6-sqlite, libpq5, libsqlite3-0, libfbclient2, libodbc2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-ibase, libqt6sql6-odbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
