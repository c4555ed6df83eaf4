#pragma once

#include <QString>

// Keeps what a library prints on standard error off the terminal while it works and hands the text over:
// the program says a failure in one line of its own and still finds the system's reason (a full disk) in
// the library's words. A pipe holds what is printed meanwhile, as much as fits in it (more is dropped,
// never waited for).
class StandardErrorCapture {
public:
    StandardErrorCapture(); // from now on; standard error stays where it is when no pipe can be had
    ~StandardErrorCapture() { end(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Standard error back where it was; what was printed meanwhile. Later calls return nothing.
    QString end();

private:
    int saved_ = -1;
    int printed_ = -1;
};
