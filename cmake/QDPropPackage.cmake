# What a host program builds against: the public headers, the CMake package (QDProp::qdprop,
# QDProp::view; each library joins the exported targets with qdprop_install_library) and the
# pkg-config file qdprop.pc.
include(CMakePackageConfigHelpers)

# The public headers are the headers at the top of qdprop/, with the platform headers they
# include (and the agent's, for a host that operates the windows itself); nothing else.
file(GLOB QDPROP_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/qdprop/*.h)
install(FILES ${QDPROP_PUBLIC_HEADERS} ${PROJECT_BINARY_DIR}/include/qdprop/Version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qdprop)
set(QDPROP_PUBLIC_PLATFORM_HEADERS
  afx/Desktop.h afx/Keys.h afx/MessageMap.h afx/ModuleState.h afx/Object.h afx/Rect.h afx/StepAgent.h
  afx/String.h afx/WinApp.h afx/WindowModel.h afx/WindowOperator.h afx/Wnd.h
  win32/WinTypes.h win32/WinUser.h)
foreach(header ${QDPROP_PUBLIC_PLATFORM_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/platform/${header}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qdprop/platform/${folder})
endforeach()

set(QDPROP_CMAKE_FOLDER ${CMAKE_INSTALL_LIBDIR}/cmake/QDProp)
install(EXPORT QDPropTargets NAMESPACE QDProp:: DESTINATION ${QDPROP_CMAKE_FOLDER})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QDPropConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QDPropConfig.cmake INSTALL_DESTINATION ${QDPROP_CMAKE_FOLDER})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QDPropConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QDPropConfig.cmake ${PROJECT_BINARY_DIR}/QDPropConfigVersion.cmake
  DESTINATION ${QDPROP_CMAKE_FOLDER})

# The pkg-config file finds the prefix from its own place, so the installed tree can move.
file(RELATIVE_PATH QDPROP_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/qdprop.pc.in ${PROJECT_BINARY_DIR}/qdprop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qdprop.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
