# The wallet's translations.
#
# translations/lirma_wallet_<lang>.ts are the translators' files, kept in the repository and
# refreshed from the sources by `make translations` (lupdate). Each is compiled (lrelease) into a
# .qm at build time and embedded in the program under the resource prefix /i18n, so an installed
# or unpacked program finds its texts without an install path. Qt's own CMake helpers for this
# (qt_add_translations) live in Qt6LinguistTools, which Debian ships in qt6-tools-dev together
# with Designer's libraries; the two tools of qt6-l10n-tools are all the build needs.

set(LIRMA_LANGUAGES de)

# The Qt 6 tools sit in Qt's bin folder, beside the libexec folder of moc (Debian:
# /usr/lib/qt6/bin); a Qt 5 lupdate may be first on PATH.
get_target_property(LIRMA_MOC Qt6::moc IMPORTED_LOCATION)
get_filename_component(LIRMA_QT_DIR "${LIRMA_MOC}" DIRECTORY)
get_filename_component(LIRMA_QT_DIR "${LIRMA_QT_DIR}" DIRECTORY)
find_program(LIRMA_LUPDATE NAMES lupdate HINTS ${LIRMA_QT_DIR}/bin NO_DEFAULT_PATH)
find_program(LIRMA_LRELEASE NAMES lrelease HINTS ${LIRMA_QT_DIR}/bin NO_DEFAULT_PATH)
if(NOT LIRMA_LUPDATE OR NOT LIRMA_LRELEASE)
  message(FATAL_ERROR "lupdate and lrelease of Qt 6 not found in ${LIRMA_QT_DIR}/bin: "
                      "install qt6-l10n-tools (scripts/install-deps.sh does)")
endif()

set(LIRMA_I18N_DIR ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${LIRMA_I18N_DIR})

set(LIRMA_TS_FILES "")
set(LIRMA_QM_FILES "")
set(LIRMA_QRC_ENTRIES "")
foreach(lang IN LISTS LIRMA_LANGUAGES)
  set(ts ${CMAKE_SOURCE_DIR}/translations/lirma_wallet_${lang}.ts)
  set(qm ${LIRMA_I18N_DIR}/lirma_wallet_${lang}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${LIRMA_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND LIRMA_TS_FILES ${ts})
  list(APPEND LIRMA_QM_FILES ${qm})
  string(APPEND LIRMA_QRC_ENTRIES "    <file>lirma_wallet_${lang}.qm</file>\n")
endforeach()

# The resource file names the generated .qm files; rcc runs once they are built.
file(CONFIGURE OUTPUT ${LIRMA_I18N_DIR}/translations.qrc CONTENT
  "<RCC>\n  <qresource prefix=\"/i18n\">\n${LIRMA_QRC_ENTRIES}  </qresource>\n</RCC>\n")
qt_add_resources(LIRMA_I18N_RESOURCES ${LIRMA_I18N_DIR}/translations.qrc)

# `make translations`: every translatable text of the sources into each .ts. The include root
# lets lupdate resolve the classes a .cpp defines, so that its contexts are the qualified class
# names that tr() looks up at run time. No source locations: the files change only when a text
# does.
add_custom_target(translations
  COMMAND ${LIRMA_LUPDATE} -silent -I ${CMAKE_SOURCE_DIR}/src -locations none -no-obsolete
          -extensions cpp,h ${CMAKE_SOURCE_DIR}/src -ts ${LIRMA_TS_FILES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)

# For the tests: every text of the first .ts in an accented, bracketed form, compiled like the
# others. A screen that still shows plain English after loading it has a text that bypasses the
# translator, or one missing from the committed .ts.
if(LIRMA_BUILD_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  list(GET LIRMA_TS_FILES 0 LIRMA_PSEUDO_SOURCE)
  set(LIRMA_PSEUDO_TS ${LIRMA_I18N_DIR}/lirma_wallet_pseudo.ts)
  set(LIRMA_PSEUDO_QM ${LIRMA_I18N_DIR}/lirma_wallet_pseudo.qm)
  add_custom_command(OUTPUT ${LIRMA_PSEUDO_QM}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/pseudo_translate.py
            ${LIRMA_PSEUDO_SOURCE} ${LIRMA_PSEUDO_TS}
    COMMAND ${LIRMA_LRELEASE} -silent ${LIRMA_PSEUDO_TS} -qm ${LIRMA_PSEUDO_QM}
    DEPENDS ${LIRMA_PSEUDO_SOURCE} ${CMAKE_SOURCE_DIR}/tools/pseudo_translate.py VERBATIM)
  add_custom_target(lirma_pseudo_translation DEPENDS ${LIRMA_PSEUDO_QM})
endif()
