kov_add_test(test_entry DB UI SOURCES test_entry.cpp)
target_link_libraries(test_entry PRIVATE kov_institution_generator)
