# The Debian package (CPack DEB), installing to /usr: velmora_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bedside and desk alarm clock")
set(CPACK_PACKAGE_DESCRIPTION "A large clock face over a themed background, alarms that ring in the window
and, while it is hidden or closed, as notifications from the velmora-agent
background program, with internet radio, music and world clocks.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <maintainers@velmora.org>" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
# Library dependencies come from dpkg-shlibdeps; what the binaries load at run time without
# linking it is named here: the QML modules (the packaging test qml_modules checks the list),
# the Qt plugins, GStreamer's and the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-dseg, tzdata")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-wayland, libqt6positioning6-plugins, gnome-keyring | kwalletmanager | keepassxc, dbus-user-session")
if(VELMORA_WEB_LOGIN)
  # The social-network login's web view (without it the login command says why it is off).
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", qml6-module-qtwebengine, qml6-module-qtwebchannel")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CMAKE_CURRENT_LIST_DIR}/debian/postinst;${CMAKE_CURRENT_LIST_DIR}/debian/postrm;${CMAKE_CURRENT_LIST_DIR}/debian/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
