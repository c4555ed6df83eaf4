# The calculation's two workbook reports, and kovctl report.
kov_add_test(test_reports DB SOURCES test_reports.cpp WorkbookSnapshot.cpp WorkbookSnapshot.h)
add_dependencies(test_reports kovctl)
