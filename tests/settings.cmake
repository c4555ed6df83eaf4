# Where the connection files and the per-user settings are found, and kovctl's set-up of a new user.
kov_add_test(test_settings_places SOURCES test_settings_places.cpp)
add_dependencies(test_settings_places kovctl)
