kov_add_test(test_models DB UI SOURCES test_models.cpp)
