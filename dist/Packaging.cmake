# The Debian package, made from the install rules: `cpack -G DEB` in the
# build folder gives zelgara_VERSION_ARCH.deb, installed under /usr.
set(CPACK_PACKAGE_NAME zelgara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelgara developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "farm-management game: grow wheat, mill flour, bake bread")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player 2D farm game with a Russian interface, played with the mouse.\nTill the field, sow and reap the wheat, keep it in the warehouse and turn it\ninto flour, bread and pasta for the market.")
set(CPACK_PACKAGE_CONTACT "${ZELGARA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELGARA_HOMEPAGE}")
# The run-time libraries (SDL2, SDL2_mixer, zlib, pugixml...) with their
# versions, found by dpkg-shlibdeps from what the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
