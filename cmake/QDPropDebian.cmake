# The tool's desktop files, manual page and completions (component tool), and the Debian
# packages CPack makes of the three components (scripts/package.sh):
#   libqdprop0     runtime: the library, the view, the sibling libraries, the default profile
#   libqdprop-dev  dev: headers, CMake package, pkg-config file, the unversioned names
#   qdprop         tool: the host tool, its manual page, completions and desktop files

# The manual page, compressed as Debian's manual pages are (gzip -9n: the same bytes each time).
set(QDPROP_MAN_PAGE ${PROJECT_SOURCE_DIR}/docs/man/qdprop.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QDPROP_MAN_PAGE})
function(qdprop_gzip source target)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${source}")
  endif()
endfunction()
qdprop_gzip(${QDPROP_MAN_PAGE} ${PROJECT_BINARY_DIR}/qdprop.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/qdprop.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/completions/qdprop.bash DESTINATION
  ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qdprop COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/completions/_qdprop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/qdprop.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/qdprop-properties.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/qdprop-properties.nemo_action
  DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions COMPONENT tool)

# Only a package build (QDPROP_DEBIAN=ON, for prefix /usr) installs each package's copyright
# file and changelog, in Debian's places.
option(QDPROP_DEBIAN "Install the Debian packages' documentation files and configure CPack" OFF)
if(NOT QDPROP_DEBIAN)
  return()
endif()

set(QDPROP_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QDPROP_CHANGELOG})
file(STRINGS ${QDPROP_CHANGELOG} top LIMIT_COUNT 1)
if(NOT top MATCHES "^qdprop \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog has no entry for ${PROJECT_VERSION} at the top: ${top}")
endif()
qdprop_gzip(${QDPROP_CHANGELOG} ${PROJECT_BINARY_DIR}/changelog.gz)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqdprop${QDPROP_SOVERSION})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libqdprop-dev)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME qdprop)
foreach(component RUNTIME DEV TOOL)
  string(TOLOWER ${component} name)
  set(package ${CPACK_DEBIAN_${component}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    RENAME copyright COMPONENT ${name})
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    COMPONENT ${name})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qdprop)
set(CPACK_PACKAGE_VENDOR "The QDProp developers")
set(QDPROP_MAINTAINER "The QDProp developers <qdprop@example.org>" CACHE STRING
  "The packages' maintainer")
set(CPACK_PACKAGE_CONTACT ${QDPROP_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QDPROP_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SOURCE qdprop)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Dependencies from the shared libraries (dpkg-shlibdeps), a shlibs file for the library
# package, and each package of this version needs the library package of exactly this version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs in each component's staging folder: the libraries of the tool's package
# are the library package's, beside it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../runtime/usr/${CMAKE_INSTALL_LIBDIR}
  ../runtime/usr/${QDPROP_INSTALL_PRIVATE_FOLDER})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_TOOL_DEPENDS runtime)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "pkgconf | pkg-config")
set(CPACK_DEBIAN_TOOL_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "property sheets of documents and folders for a host program
QDProp is the properties library of a document-management host: it shows the
property sheet of a document (information, content, EXIF data, voice memo)
and the property dialog of a folder (inbox settings, memo), in real windows
on the desktop or operated by a script.

This package holds the shared libraries (libqdprop, its view on Qt 6 and the
host's sibling libraries) and the default host profile.")
set(CPACK_COMPONENT_DEV_DESCRIPTION "property sheets of documents and folders - development files
QDProp is the properties library of a document-management host: it shows the
property sheet of a document and the property dialog of a folder.

This package holds what a host program builds against: the headers, the
CMake package (QDProp::qdprop, QDProp::view) and the pkg-config file.")
set(CPACK_COMPONENT_TOOL_DESCRIPTION "property sheets of documents and folders - host tool
qdprop shows the property sheet of a document or the property dialog of a
folder, from the command line or from a file manager's Document Properties
entry; it operates them with scripts, prints EXIF reports and keeps the
host's catalogue of records.")
# The library package: ldconfig runs from dpkg's trigger (package.sh takes out the maintainer
# scripts CPack adds to call it, which would also keep the package's record after dpkg -r).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
