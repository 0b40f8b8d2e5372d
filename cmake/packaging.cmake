# Installing the wallet and packaging it as a .deb (`make package`).
#
# One application id names everything the desktop looks up: the desktop entry, the AppStream
# metainfo, the icon in the hicolor theme, and the id the running program reports
# (QGuiApplication::setDesktopFileName), so a shell ties the window to its entry and icon.
include(GNUInstallDirs)

set(LIRMA_APP_ID "io.lirma.Wallet")
# The day of the release named in the metainfo; a release build passes its own.
set(LIRMA_RELEASE_DATE "2026-12-15" CACHE STRING "Release date written into the AppStream metainfo")

configure_file(${CMAKE_CURRENT_LIST_DIR}/app_info.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/core/config/app_info.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${LIRMA_APP_ID}.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/${LIRMA_APP_ID}.metainfo.xml @ONLY)

# Fixed-size icons rendered from the one SVG at build time.
add_executable(lirma-render-icon tools/render_icon/render_icon.cpp)
target_link_libraries(lirma-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(LIRMA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(LIRMA_ICON_PNGS "")
foreach(size IN LISTS LIRMA_ICON_SIZES)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/${LIRMA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
    COMMAND lirma-render-icon ${CMAKE_SOURCE_DIR}/assets/logo.svg ${size} ${png}
    DEPENDS lirma-render-icon ${CMAKE_SOURCE_DIR}/assets/logo.svg VERBATIM)
  list(APPEND LIRMA_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# Built with the program, so that installing it has every file at hand.
add_custom_target(lirma-icons DEPENDS ${LIRMA_ICON_PNGS})
add_dependencies(lirma-wallet lirma-icons)

install(TARGETS lirma-wallet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/${LIRMA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${LIRMA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${LIRMA_APP_ID}.svg)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lirma-wallet RENAME copyright)

# `cpack` installs the program and its files only: the tests, benchmarks and tools of the same
# build folder are not built for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lirma-wallet)
set(CPACK_PACKAGE_VENDOR "Lirma Wallet developers")
set(CPACK_PACKAGE_CONTACT "Lirma Wallet developers <wallet@${LIRMA_WEBSITE_HOST}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop wallet for the Lirma blockchain")
set(CPACK_PACKAGE_DESCRIPTION
  "Keeps 24-word wallets, shows balances and history, sends and receives LRM, and gives hosts of the inference network their governance, collateral, grant and unjail tools. Keys are kept in the system's credential store.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${LIRMA_WEBSITE_HOST}/")
# Shared libraries the program links come from dpkg-shlibdeps; the credential store is a
# separate service the program talks to over D-Bus, so a provider of it is recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager | keepassxc")
include(CPack)
