kov_add_test(test_calcwindows DB UI SOURCES test_calcwindows.cpp)
