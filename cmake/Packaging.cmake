# The Debian package, built with `cpack -G DEB` in a build tree. Its library
# dependencies are read from the program itself (dpkg-shlibdeps, from dpkg-dev); the
# fonts the forms name are added by hand, since the program only asks for them by name.
set(CPACK_PACKAGE_NAME zelvora2000)
set(CPACK_PACKAGE_VENDOR "Zelvora 2000 Demo")
set(CPACK_PACKAGE_CONTACT "Zelvora 2000 Demo maintainers <zelvora2000@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "joke program posing as the demo of a made-up operating system")
# Debian wants the lines of a description to fit 80 columns, the leading space included.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small German-language joke program. It poses as the demo of a new"
    "operating system, Zelvora 2000: it greets you, shows a fake boot screen"
    "whose status line tells one joke after another, interrupts itself with a"
    "fake error dialog, and crashes on demand when Start is pressed. It reads,"
    "writes and remembers nothing.")
set(CPACK_STRIP_FILES ON)

# Two builds of one commit give the same package: every time in it the commit's unless
# SOURCE_DATE_EPOCH is given, its folders 0755 whatever the builder's umask, and the
# headers of its members as dpkg-deb writes them.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageHeaders.cmake)
# cpack passes on only variables named CPACK_.
set(CPACK_ZELVORA_SOURCE_DIR ${PROJECT_SOURCE_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra")
# Without Qt's translations the buttons of the boxes stay English on a German desktop;
# without Qt's Wayland plugin a session with no X server cannot show the program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

include(CPack)
