# The payroll imports on a real database from real base files: filters, table rules, assignments, kept
# mappings and user entries, carry-over, the actuality date, all-or-nothing, refused rows, kovctl
# import-payroll (again through the server in CI).
kov_add_test(test_payroll_import DB SOURCES test_payroll_import.cpp)
add_dependencies(test_payroll_import kovctl)
