# What desktops and software centres read of an installed copy: the AppStream metainfo with the
# build's version, and the icon drawn from its SVG at the hicolor theme's usual sizes.
set(QUILLON_METAINFO ${CMAKE_BINARY_DIR}/share/metainfo/example.brackwater.quillon.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/res/example.brackwater.quillon.metainfo.xml.in ${QUILLON_METAINFO} @ONLY)

set(QUILLON_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icons)
  foreach(size ${QUILLON_ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps/quillon.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${CMAKE_SOURCE_DIR}/res/images/quillon.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/res/images/quillon.svg)
    list(APPEND icons ${icon})
  endforeach()
  add_custom_target(quillon-icons ALL DEPENDS ${icons})
else()
  message(STATUS "rsvg-convert not found: the installed icon is the SVG alone")
endif()
