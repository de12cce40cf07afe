# Debian package of the installed tree: `cpack -G DEB` in a (Release) build folder.
set(CPACK_PACKAGE_NAME vistacraft)
set(CPACK_PACKAGE_VENDOR "The Vistacraft developers")
set(CPACK_PACKAGE_CONTACT "The Vistacraft developers <developers@vistacraft.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Authoring tool for walkthrough virtual tours")
set(CPACK_PACKAGE_DESCRIPTION
  "Load a floor plan, draw paths of panorama points on it, place hotspots on the panoramas,\
 pick a skin and publish a self-contained web tour that plays in any modern browser.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY vistacraft)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by the library scan: wx's own translations and the media plug-ins that the
# preview's web view decodes the walk videos with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wx3.2-i18n, gstreamer1.0-plugins-good, gstreamer1.0-libav")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
