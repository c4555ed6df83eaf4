kov_add_test(test_login DB UI SOURCES test_login.cpp)
