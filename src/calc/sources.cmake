# The calculation engine, the report builders and the calculation windows keep separate lists.
foreach(part calc_engine reports calc_windows)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/${part}.cmake)
  endif()
endforeach()
