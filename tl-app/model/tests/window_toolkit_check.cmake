# Fails when the application model's link closure (written at configure time
# to LINKS, one entry per line) reaches a window toolkit: GLFW, Dear ImGui,
# OpenGL or the X and Wayland client libraries.
file(STRINGS "${LINKS}" links)
list(LENGTH links count)
if(count EQUAL 0)
  message(FATAL_ERROR "no link closure in ${LINKS}")
endif()
foreach(link IN LISTS links)
  if(link MATCHES "[Gg][Ll][Ff][Ww]|[Ii][Mm][Gg][Uu][Ii]|OpenGL|libGL|X11|xcb|[Ww]ayland")
    message(FATAL_ERROR "tl-app-model links ${link}")
  endif()
endforeach()
message(STATUS "${count} libraries, none of a window toolkit")
