# Dear ImGui as Debian ships it: a static library that carries the GLFW and
# OpenGL 3 backends and the FreeType rasteriser, with the libraries those
# need. `tl-imgui` is what every package that draws links.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(TL_GUI_GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(TL_GUI_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(TL_GUI_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(TL_GUI_SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)

find_path(TL_IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(TL_IMGUI_LIBRARY imgui REQUIRED)
find_library(TL_STB_LIBRARY stb REQUIRED)

add_library(tl-imgui INTERFACE)
target_include_directories(tl-imgui INTERFACE ${TL_IMGUI_INCLUDE_DIR} ${TL_IMGUI_INCLUDE_DIR}/backends)
# Debian's archive leaves the font atlas's rectangle packer and TrueType
# reader to the stb library.
target_link_libraries(tl-imgui INTERFACE ${TL_IMGUI_LIBRARY} ${TL_STB_LIBRARY} PkgConfig::TL_GUI_FREETYPE)

# The root of the packages' own headers: "theme/palette.hpp", "widgets/…".
set(TL_APP_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
