# The check before a calculation run, comparing two calculations, and the charts of the results.
kov_add_test(test_check_compare DB UI SOURCES test_check_compare.cpp WorkbookSnapshot.cpp WorkbookSnapshot.h)
target_link_libraries(test_check_compare PRIVATE kov_calc_testkit)
add_dependencies(test_check_compare kovctl)
