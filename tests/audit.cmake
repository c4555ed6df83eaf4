# Approved calculations, closed months and the change log: engine rules, database triggers and kovctl.
kov_add_test(test_audit DB SOURCES test_audit.cpp)
target_link_libraries(test_audit PRIVATE kov_calc_testkit)
add_dependencies(test_audit kovctl)
# Their windows: the journal's approval, the closed months and the change log.
kov_add_test(test_audit_windows DB UI SOURCES test_audit_windows.cpp)
target_link_libraries(test_audit_windows PRIVATE kov_calc_testkit)
# Where a calculation's figures come from: cost rows to workbook rows, hours to what wrote them.
kov_add_test(test_sources DB SOURCES test_sources.cpp)
target_link_libraries(test_sources PRIVATE kov_calc_testkit)
add_dependencies(test_sources kovctl)
