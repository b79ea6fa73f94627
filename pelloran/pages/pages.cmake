# The device window's pages and charts. Window-free part of the standard pages: the view manager, the
# value texts and typed values of the three page families, the expressions.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/signaltext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabvaluetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewvaluetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controlvaluetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewexpression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewmanager.cpp)
