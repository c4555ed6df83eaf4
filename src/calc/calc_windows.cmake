# The journal of calculations and the calculation window.
target_sources(kov_ui PRIVATE
  calc/Rsproc1s.cpp calc/Rsproc1s.h
  calc/Rsproc1e.cpp calc/Rsproc1e.h
)
