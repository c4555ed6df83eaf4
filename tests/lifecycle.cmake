# The desktop program signed in without its sign-in window, ended from outside by test_lifecycle.
add_executable(lifecycle_probe lifecycle_probe.cpp)
target_link_libraries(lifecycle_probe PRIVATE kov_ui)

kov_add_test(test_lifecycle DB UI SOURCES test_lifecycle.cpp)
target_link_libraries(test_lifecycle PRIVATE kov_institution_generator)
target_compile_definitions(test_lifecycle PRIVATE KOV_PROBE="$<TARGET_FILE:lifecycle_probe>")
add_dependencies(test_lifecycle kovctl kov lifecycle_probe)
