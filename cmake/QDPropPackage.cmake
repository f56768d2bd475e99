# What a host program builds against: the public headers, the CMake package (its two targets,
# QDProp::qdprop and QDProp::view, are written in QDPropConfig.cmake.in) and the pkg-config file
# qdprop.pc. All of it is the development package's (component dev).
include(CMakePackageConfigHelpers)

# One include root, include/qdprop, laid out as the source tree: the public headers at the top
# of qdprop/ (as qdprop/QDProp.h), the platform headers they include (and the agent's, for a
# host that operates the windows itself), the view's entry points; nothing else.
set(QDPROP_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR}/qdprop)
file(GLOB QDPROP_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/qdprop/*.h)
install(FILES ${QDPROP_PUBLIC_HEADERS} ${PROJECT_BINARY_DIR}/include/qdprop/Version.h
  DESTINATION ${QDPROP_INCLUDE_ROOT}/qdprop COMPONENT dev)
set(QDPROP_PUBLIC_PLATFORM_HEADERS
  afx/Desktop.h afx/Keys.h afx/MessageMap.h afx/ModuleState.h afx/Object.h afx/Rect.h afx/StepAgent.h
  afx/String.h afx/WinApp.h afx/WindowModel.h afx/WindowOperator.h afx/Wnd.h
  win32/WinTypes.h win32/WinUser.h)
foreach(header ${QDPROP_PUBLIC_PLATFORM_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/platform/${header}
    DESTINATION ${QDPROP_INCLUDE_ROOT}/platform/${folder} COMPONENT dev)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/view/ViewApi.h DESTINATION ${QDPROP_INCLUDE_ROOT}/view COMPONENT dev)

set(QDPROP_CMAKE_FOLDER ${CMAKE_INSTALL_LIBDIR}/cmake/QDProp)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QDPropConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QDPropConfig.cmake INSTALL_DESTINATION ${QDPROP_CMAKE_FOLDER})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QDPropConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QDPropConfig.cmake ${PROJECT_BINARY_DIR}/QDPropConfigVersion.cmake
  DESTINATION ${QDPROP_CMAKE_FOLDER} COMPONENT dev)

# The pkg-config file finds the prefix from its own place, so the installed tree can move.
file(RELATIVE_PATH QDPROP_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/qdprop.pc.in ${PROJECT_BINARY_DIR}/qdprop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qdprop.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
