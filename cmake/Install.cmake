# cmake --install: the programs and the files they look for beside themselves go into one
# folder; the desktop program and quillon-cli are linked from the bin folder, and the
# desktop entry and icon go where desktops look for them.
include(GNUInstallDirs)

set(QUILLON_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quillon)

install(TARGETS quillon quillon-cli quillon-engine RUNTIME DESTINATION ${QUILLON_PROGRAM_DIR})
install(TARGETS quillon-inprocess LIBRARY DESTINATION ${QUILLON_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/res/tips.txt ${CMAKE_BINARY_DIR}/bin/manual.html
        DESTINATION ${QUILLON_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/res/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/images/quillon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The programs find their helper and files through their own resolved path, so links do.
file(RELATIVE_PATH QUILLON_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${QUILLON_PROGRAM_DIR})
foreach(program quillon quillon-cli)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${QUILLON_LINK_TARGET}/${program}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()
