# The cost import: file-name rules, the row loop, dictionaries and codes, all-or-nothing, two imports at
# once (again through the server in CI), kovctl import-costs.
kov_add_test(test_cost_import DB SOURCES test_cost_import.cpp)
target_link_libraries(test_cost_import PRIVATE kov_calc_testkit)
