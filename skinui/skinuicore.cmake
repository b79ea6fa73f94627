# The window-free part of the skin kit (XML reader, nine-part geometry, GIF block walk): in the Windows build it is part of
# skinui; natively it builds alone for its tests and the fuzzer. Include this file where the target is needed.
if(NOT TARGET skinui_core)
  add_library(skinui_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/xmldocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xmlnode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ninepart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gifreader.cpp)
  target_include_directories(skinui_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(skinui_core PUBLIC pelloran_os)
endif()
