# cmake --install: the programs and the files they look for beside themselves go into one
# folder; the desktop program and quillon-cli are linked from the bin folder, and the desktop
# entry, icons, metainfo, man pages and completions go where desktops and shells look for them.
install(TARGETS quillon quillon-cli quillon-engine RUNTIME DESTINATION ${QUILLON_PROGRAM_DIR})
install(TARGETS quillon-inprocess LIBRARY DESTINATION ${QUILLON_PROGRAM_DIR})
# The tips and the manual are data, kept under share/ as the file-system standard asks; the
# programs find them beside themselves through links.
set(QUILLON_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quillon)
install(FILES ${CMAKE_SOURCE_DIR}/res/tips.txt ${CMAKE_BINARY_DIR}/bin/manual.html DESTINATION ${QUILLON_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/res/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/images/quillon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${QUILLON_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(RSVG_CONVERT)
  foreach(size ${QUILLON_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps/quillon.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(FILES ${CMAKE_BINARY_DIR}/share/man/man1/quillon.1 ${CMAKE_BINARY_DIR}/share/man/man1/quillon-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/share/bash-completion/completions/quillon-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_BINARY_DIR}/share/zsh/vendor-completions/_quillon-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# A relative symbolic link in folder to target's name in target_dir (both below the prefix).
function(quillon_install_link folder target_dir name)
  file(RELATIVE_PATH target /${folder} /${target_dir}/${name})
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
    file(CREATE_LINK \"${target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/${name}\" SYMBOLIC)")
endfunction()

# The programs find their helper and files through their own resolved path, so links do.
foreach(program quillon quillon-cli)
  quillon_install_link(${CMAKE_INSTALL_BINDIR} ${QUILLON_PROGRAM_DIR} ${program})
endforeach()
foreach(file tips.txt manual.html)
  quillon_install_link(${QUILLON_PROGRAM_DIR} ${QUILLON_DATA_DIR} ${file})
endforeach()
