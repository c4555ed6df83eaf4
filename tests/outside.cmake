kov_add_test(test_outside SOURCES test_outside.cpp)
