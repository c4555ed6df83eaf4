# The calculation: its engine against the worked examples, the plain reference implementation on generated
# institutions, the run's transaction and numbering rules, and kovctl calc.

# Generated institutions, shared with the benchmark.
add_library(kov_institution_generator STATIC support/InstitutionGenerator.cpp support/InstitutionGenerator.h)
target_include_directories(kov_institution_generator PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kov_institution_generator PUBLIC kov_engine)

# The statement-by-statement reference the engine is compared with; only tests and the benchmark use it.
add_library(kov_calc_reference STATIC reference/CalcReference.cpp reference/CalcReference.h)
target_include_directories(kov_calc_reference PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kov_calc_reference PUBLIC kov_engine)

add_library(kov_calc_testkit STATIC support/CalcTables.cpp support/CalcTables.h)
target_include_directories(kov_calc_testkit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kov_calc_testkit PUBLIC kov_engine kov_institution_generator kov_calc_reference Qt6::Test)

kov_add_test(test_calc_shares SOURCES test_calc_shares.cpp)
target_link_libraries(test_calc_shares PRIVATE kov_engine)
kov_add_test(test_calc_differential DB SOURCES test_calc_differential.cpp)
target_link_libraries(test_calc_differential PRIVATE kov_calc_testkit)
kov_add_test(test_calc_hours DB SOURCES test_calc_hours.cpp)
target_link_libraries(test_calc_hours PRIVATE kov_calc_testkit)
kov_add_test(test_calc_costs DB SOURCES test_calc_costs.cpp)
target_link_libraries(test_calc_costs PRIVATE kov_calc_testkit)
kov_add_test(test_calc_run DB SOURCES test_calc_run.cpp)
target_link_libraries(test_calc_run PRIVATE kov_calc_testkit)
kov_add_test(test_calc_kovctl DB SOURCES test_calc_kovctl.cpp)
target_link_libraries(test_calc_kovctl PRIVATE kov_calc_testkit)
add_dependencies(test_calc_kovctl kovctl)
# The statements the calculation and cost journals list through.
kov_add_test(test_journal_queries DB SOURCES test_journal_queries.cpp)
target_link_libraries(test_journal_queries PRIVATE kov_calc_testkit)
