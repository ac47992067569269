# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where: the programs in bin/, the help document in
# share/lumidot/ (the editor looks for it beside its executable, then there), the desktop
# entry, the icon in the hicolor theme sizes, and the MIME type of .ldm files.
include(GNUInstallDirs)

install(TARGETS lumidot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumidot-cli)
  install(TARGETS lumidot-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# A stripped install (cpack, cmake --install --strip) also drops the compiler's notes, as
# Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program lumidot lumidot-cli)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                --remove-section=.note \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")
if(DEFINED LUMIDOT_HELP_PDF)
  install(FILES ${LUMIDOT_HELP_PDF} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumidot)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/data/lumidot.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/lumidot-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME lumidot.xml)
file(GLOB lumidot_icon_sizes LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/data/icons/hicolor/*)
foreach(size_dir ${lumidot_icon_sizes})
  get_filename_component(size ${size_dir} NAME)
  if(EXISTS ${size_dir}/apps/lumidot.png)
    install(FILES ${size_dir}/apps/lumidot.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
  endif()
endforeach()

# A manual page for each program, compressed as Debian keeps them: the editor's is written
# by hand, lumidot-cli's is made from its --help texts. The copyright notice and the Debian
# changelog go to the package's documentation folder.
find_program(LUMIDOT_GZIP gzip REQUIRED)
set(lumidot_man_dir ${CMAKE_BINARY_DIR}/man)
set(lumidot_man_pages ${lumidot_man_dir}/lumidot.1.gz)
add_custom_command(
  OUTPUT ${lumidot_man_dir}/lumidot.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${lumidot_man_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/lumidot.1 ${lumidot_man_dir}
  COMMAND ${LUMIDOT_GZIP} -9nf ${lumidot_man_dir}/lumidot.1
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/lumidot.1
  COMMENT "Compressing the lumidot manual page"
  VERBATIM)
if(TARGET lumidot-cli)
  list(APPEND lumidot_man_pages ${lumidot_man_dir}/lumidot-cli.1.gz)
  # The sanitizer builds run the program here too; leaks at exit are not the page's concern.
  add_custom_command(
    OUTPUT ${lumidot_man_dir}/lumidot-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${lumidot_man_dir}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            sh ${CMAKE_SOURCE_DIR}/packaging/cli_man_page.sh $<TARGET_FILE:lumidot-cli>
            ${PROJECT_VERSION} ${lumidot_man_dir}/lumidot-cli.1
    COMMAND ${LUMIDOT_GZIP} -9nf ${lumidot_man_dir}/lumidot-cli.1
    DEPENDS lumidot-cli ${CMAKE_SOURCE_DIR}/packaging/cli_man_page.sh
    COMMENT "Writing the lumidot-cli manual page from its --help texts"
    VERBATIM)
endif()
set(lumidot_changelog ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${lumidot_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog
          ${CMAKE_BINARY_DIR}/doc/changelog.Debian
  COMMAND ${LUMIDOT_GZIP} -9nf ${CMAKE_BINARY_DIR}/doc/changelog.Debian
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(lumidot_docs ALL DEPENDS ${lumidot_man_pages} ${lumidot_changelog})

install(FILES ${lumidot_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${lumidot_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumidot)
