# The Debian package (cpack -G DEB in the build folder): everything that
# cmake --install puts in place, under /usr. Its run-time dependencies are
# read from the libraries the programs and plug-ins really link
# (dpkg-shlibdeps), so they follow the build: the script engine is built in,
# the C++ run-time and whatever later plug-ins link come from Debian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrix")
set(CPACK_PACKAGE_CONTACT "Kestrix developers <dev@kestrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scripting plug-ins for the Kestrix download manager, and a substitute host")
set(CPACK_PACKAGE_DESCRIPTION
    "Tambrel runs JScript files as Kestrix plug-in scripts; kxhost loads and drives plug-ins from the command line; kxscript runs PascalScript files. Includes the contract kit for building plug-ins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
