target_sources(kov_ui PRIVATE
  refbooks/Uspr01s.cpp refbooks/Uspr01s.h
  refbooks/Uspr01e.cpp refbooks/Uspr01e.h
  refbooks/Uspr03s.cpp refbooks/Uspr03s.h
  refbooks/Uspr03e.cpp refbooks/Uspr03e.h
)
