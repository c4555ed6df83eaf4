kov_add_test(test_help DB UI SOURCES test_help.cpp)
