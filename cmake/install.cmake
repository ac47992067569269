# What `cmake --install` puts where: the programs in bin/, the help document in
# share/lumidot/ (the editor looks for it beside its executable, then there), the desktop
# entry, the icon in the hicolor theme sizes, and the MIME type of .ldm files.
include(GNUInstallDirs)

install(TARGETS lumidot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumidot-cli)
  install(TARGETS lumidot-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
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
