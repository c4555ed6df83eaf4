kov_add_test(test_mainwindow DB UI SOURCES test_mainwindow.cpp)
