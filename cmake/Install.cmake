# cmake --install: the programs and the files they look for beside themselves go into one
# folder; the desktop program and quillon-cli are linked from the bin folder, and the desktop
# entry, icons, metainfo, man pages and completions go where desktops and shells look for them.
install(TARGETS quillon quillon-cli quillon-engine RUNTIME DESTINATION ${QUILLON_PROGRAM_DIR})
install(TARGETS quillon-inprocess LIBRARY DESTINATION ${QUILLON_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/res/tips.txt ${CMAKE_BINARY_DIR}/bin/manual.html
        DESTINATION ${QUILLON_PROGRAM_DIR})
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

# The programs find their helper and files through their own resolved path, so links do.
file(RELATIVE_PATH QUILLON_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${QUILLON_PROGRAM_DIR})
foreach(program quillon quillon-cli)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${QUILLON_LINK_TARGET}/${program}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()
