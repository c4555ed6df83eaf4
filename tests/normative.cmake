# The normative cost per unit of service: cost groups, volumes, the computation on generated calculations
# and the README's worked example, the form workbook and the kovctl commands.
kov_add_test(test_normative DB SOURCES test_normative.cpp)
target_link_libraries(test_normative PRIVATE kov_calc_testkit)
add_dependencies(test_normative kovctl)
