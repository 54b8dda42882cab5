# The man page, compressed as the man readers and Debian expect (gzip -n: no time stamp, so the
# same source gives the same bytes). A page names installed files by their full path, and the
# prefix is only known once an install runs (make install under /usr/local, the package under
# /usr): @NOVU_INSTALL_PREFIX@ in the source is filled in then. The build folder's copy names the
# configured prefix.
function(novu_man_page source)
  get_filename_component(name ${source} NAME_WLE)
  set(NOVU_INSTALL_PREFIX "@NOVU_INSTALL_PREFIX@") # kept for the install
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${name}.in-prefix @ONLY)
  set(NOVU_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
    COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/${name}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  set(staged "${CMAKE_CURRENT_BINARY_DIR}/installed-man/${name}")
  install(CODE "
    # CPack installs below a staging folder of its own; the page names the package's prefix.
    if(CPACK_PACKAGING_INSTALL_PREFIX)
      set(NOVU_INSTALL_PREFIX \"\${CPACK_PACKAGING_INSTALL_PREFIX}\")
    else()
      set(NOVU_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    endif()
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/${name}.in-prefix\" \"${staged}\" @ONLY)
    execute_process(COMMAND gzip -9nkf \"${staged}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"gzip failed on ${staged}\")
    endif()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE FILES \"${staged}.gz\")
  ")
endfunction()
