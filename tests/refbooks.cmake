kov_add_test(test_refbooks DB UI SOURCES test_refbooks.cpp)
kov_add_test(test_framework UI SOURCES test_framework.cpp)
kov_add_test(test_refbook_rules DB SOURCES test_refbook_rules.cpp)
