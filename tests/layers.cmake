# The engine never reaches into the windows layer.
add_test(NAME check_layers COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-layers.sh)
# The check itself catches what it must, on trees of its own.
add_test(NAME check_layers_catches COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_layers_test.sh)
