# The windows of the normative costs: volumes typed and refused, the normative grid and its summary, the
# cost group mapping with the form's settings.
kov_add_test(test_normwindows DB UI SOURCES test_normwindows.cpp)
