#pragma once

#include <QApplication>

// The application object. A failure that escapes a window's handler is shown in an error box and the
// program goes on.
class KovApplication : public QApplication {
    Q_OBJECT
public:
    KovApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
