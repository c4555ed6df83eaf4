kov_add_test(test_payrollwindows DB UI SOURCES test_payrollwindows.cpp)
add_dependencies(test_payrollwindows kovctl)
