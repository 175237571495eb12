# "cmake --install build --prefix ~/.local" gives programs that start from
# the desktop menu. An installed program finds its data in
# <prefix>/share/sicherhof and keeps the user's files in
# ~/.local/share/Sicherhof (src/core/ordner.h), never beside itself.
install(TARGETS sicherhof kennzeil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(SICHERHOF_DATEN ${CMAKE_INSTALL_DATADIR}/sicherhof)
# The demo data the first start copies into the new program folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/demo DESTINATION ${SICHERHOF_DATEN})
# Sound clips, once the project has some.
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/sounds)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/sounds DESTINATION ${SICHERHOF_DATEN})
endif()

# The menu entries name their program by its full path, made when
# installing: the prefix given to "cmake --install --prefix" counts, and
# ~/.local/bin need not be on the desktop session's PATH.
install(CODE "
  set(SICHERHOF_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  foreach(programm sicherhof kennzeil)
    configure_file(\"${PROJECT_SOURCE_DIR}/resources/desktop/\${programm}.desktop.in\"
                   \"${PROJECT_BINARY_DIR}/desktop/\${programm}.desktop\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/desktop/\${programm}.desktop\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  endforeach()
")
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/sicherhof.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(groesse ${SICHERHOF_SYMBOLGROESSEN})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/sicherhof-${groesse}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${groesse}x${groesse}/apps
          RENAME sicherhof.png)
endforeach()
