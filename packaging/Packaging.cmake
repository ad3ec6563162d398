# What `cmake --install` and the Debian package hold beyond the programs and libraries, whose rules
# stand beside their targets: the rest of the data folder, the desktop integration, the manual pages,
# and the package itself. Included last by the top-level CMakeLists.txt, so every target exists here.
include(${CMAKE_CURRENT_LIST_DIR}/DataFolder.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopIntegration.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
