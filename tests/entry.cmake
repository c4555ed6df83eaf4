kov_add_test(test_entry DB UI SOURCES test_entry.cpp)
