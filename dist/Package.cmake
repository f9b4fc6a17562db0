# The Debian package: `cpack` in the build folder makes it from what `cmake --install` puts in
# place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevitor)
set(CPACK_PACKAGE_VENDOR "The Brevitor developers")
set(CPACK_PACKAGE_CONTACT "The Brevitor developers <brevitor@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "make HTML files smaller without changing what a browser shows")
set(CPACK_PACKAGE_DESCRIPTION
    "A window program, brv, and its command-line twin, brv-cli, that remove white space, \
line breaks, needless quotes, comments, chosen META tags and the DOCTYPE from HTML files, \
one file or a whole folder at a time, with backups.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.com/)
# The libraries the programs link come from dpkg-shlibdeps. Qt finds its platform plugins at run
# time, and the help library is loaded only when help is asked for, so neither shows there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(BRV_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libchm1, qt6-translations-l10n")
endif()
include(CPack)
