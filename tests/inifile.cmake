kov_add_test(test_inifile UI SOURCES test_inifile.cpp)
