# The administrator's windows: the service mappings the calculation depends on, and the user accounts
# (engine rules, the window and kovctl user).
kov_add_test(test_admin DB UI SOURCES test_admin.cpp)
target_link_libraries(test_admin PRIVATE kov_calc_testkit)
add_dependencies(test_admin kovctl)
