kov_add_test(test_schema DB SOURCES test_schema.cpp)
