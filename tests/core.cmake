kov_add_test(test_schema DB SOURCES test_schema.cpp)
kov_add_test(test_kovctl DB SOURCES test_kovctl.cpp)
add_dependencies(test_kovctl kovctl)
