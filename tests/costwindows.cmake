kov_add_test(test_costwindows DB UI SOURCES test_costwindows.cpp)
