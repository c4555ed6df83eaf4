# The toolkit of operations that write many rows: the transaction guard, which failures are refused rows,
# bulk insert, guarded statements, progress, and the window piece that shows refused rows.
kov_add_test(test_toolkit DB UI SOURCES test_toolkit.cpp)
