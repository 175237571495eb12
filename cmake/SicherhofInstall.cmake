# "cmake --install build --prefix ~/.local" gives programs that start from
# the desktop menu. An installed program finds its data in
# <prefix>/share/sicherhof and keeps the user's files in
# ~/.local/share/Sicherhof (src/core/ordner.h), never beside itself.
install(TARGETS sicherhof kennzeil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(SICHERHOF_DATEN ${CMAKE_INSTALL_DATADIR}/sicherhof)
# The demo data the first start copies into the new program folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/demo DESTINATION ${SICHERHOF_DATEN})
# The documents and the shutdown script, drawn and copied beside the program
# in the build tree (src/shell/CMakeLists.txt), go with the demo data: the
# program looks for them in its program folder.
install(DIRECTORY ${PROJECT_BINARY_DIR}/src/shell/DocFolder DESTINATION ${SICHERHOF_DATEN}/demo)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/resources/Herunterfahren.bat
        DESTINATION ${SICHERHOF_DATEN}/demo)
# Sound clips, once the project has some.
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/sounds)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/sounds DESTINATION ${SICHERHOF_DATEN})
endif()

# The menu entries and the examples for timers name the program by its full
# path, made when installing: the prefix given to "cmake --install --prefix"
# counts, and ~/.local/bin need not be on the PATH of a desktop session, a
# systemd user service or cron.
function(sicherhof_mit_programmpfad vorlage ziel)
  get_filename_component(name ${vorlage} NAME_WLE)
  install(CODE "
    set(SICHERHOF_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/${vorlage}\"
                   \"${PROJECT_BINARY_DIR}/installiert/${name}\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/installiert/${name}\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ziel}\")
  ")
endfunction()
sicherhof_mit_programmpfad(resources/desktop/sicherhof.desktop.in
                           ${CMAKE_INSTALL_DATADIR}/applications)
sicherhof_mit_programmpfad(resources/desktop/kennzeil.desktop.in
                           ${CMAKE_INSTALL_DATADIR}/applications)

# Scheduled runs: a systemd user service and timer (the instance names the
# control file) and a crontab line, as examples to copy (README,
# "Unbeaufsichtigt sichern").
sicherhof_mit_programmpfad(resources/beispiele/sicherhof-sicherung@.service.in
                           ${SICHERHOF_DATEN}/beispiele)
sicherhof_mit_programmpfad(resources/beispiele/crontab.in ${SICHERHOF_DATEN}/beispiele)
install(FILES ${PROJECT_SOURCE_DIR}/resources/beispiele/sicherhof-sicherung@.timer
        DESTINATION ${SICHERHOF_DATEN}/beispiele)

install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/sicherhof.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(groesse ${SICHERHOF_SYMBOLGROESSEN})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/sicherhof-${groesse}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${groesse}x${groesse}/apps
          RENAME sicherhof.png)
endforeach()
