kov_add_test(test_employees DB UI SOURCES test_employees.cpp)
