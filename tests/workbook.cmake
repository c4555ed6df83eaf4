# The workbook writer and reader (no database).
kov_add_test(test_workbook SOURCES test_workbook.cpp WorkbookSnapshot.cpp WorkbookSnapshot.h
  HandMadeWorkbooks.cpp HandMadeWorkbooks.h)
# The test builds packages by hand with libzip.
target_link_libraries(test_workbook PRIVATE PkgConfig::LIBZIP)
