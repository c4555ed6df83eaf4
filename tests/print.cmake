# Workbooks as printed pages and PDF files (poppler's pdftotext reads them back).
kov_add_test(test_print DB SOURCES test_print.cpp)
target_link_libraries(test_print PRIVATE kov_print kov_institution_generator)
add_dependencies(test_print kovctl)
