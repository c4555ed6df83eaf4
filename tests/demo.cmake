kov_add_test(test_demo DB SOURCES test_demo.cpp)
