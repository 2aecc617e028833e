# Run at install time (see CMakeLists.txt): writes the files that name an installed program
# for CMAKE_INSTALL_PREFIX.
# The autostart entry goes to /etc when the prefix is /usr, else to PREFIX/etc.
# A staging folder per destination, so that installs running side by side do not share files.
string(MD5 stage "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(stage "${VELMORA_PACKAGING_STAGE}/${stage}")
set(VELMORA_AGENT_PATH "${CMAKE_INSTALL_PREFIX}/${VELMORA_BINDIR}/velmora-agent")
set(VELMORA_APP_EXE "${CMAKE_INSTALL_PREFIX}/${VELMORA_BINDIR}/velmora")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconf "/etc")
else()
  set(sysconf "${CMAKE_INSTALL_PREFIX}/etc")
endif()
foreach(entry
    "velmora-agent.service|${CMAKE_INSTALL_PREFIX}/lib/systemd/user"
    "org.velmora.Agent1.service|${CMAKE_INSTALL_PREFIX}/share/dbus-1/services"
    "org.velmora.Velmora.service|${CMAKE_INSTALL_PREFIX}/share/dbus-1/services"
    "velmora-agent.desktop|${sysconf}/xdg/autostart")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 destination)
  configure_file("${VELMORA_PACKAGING_DIR}/${file}.in" "${stage}/${file}" @ONLY)
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${stage}/${file}")
endforeach()
