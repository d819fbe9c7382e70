# The libraries the core links; included by the main project and by the fuzz project, which builds
# the core on its own with clang.
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
# Names are ordered with ICU's collation, which does not depend on the locales a machine has installed.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
