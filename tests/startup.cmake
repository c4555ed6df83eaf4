kov_add_test(test_startup DB UI SOURCES test_startup.cpp)
