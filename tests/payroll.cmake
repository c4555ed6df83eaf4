# The payroll base adapter: record decoding, the five operations over payroll base files, malformed files,
# the writer with its JSON description, the routines the imports share, and kovctl payroll-pack.
kov_add_test(test_payroll_base SOURCES test_payroll_base.cpp)
add_dependencies(test_payroll_base kovctl)
