#pragma once

#include "windows/core/Udm.h"

#include <QApplication>

class QSocketNotifier;

// The application object. A failure that escapes a window's handler is shown in an error box and the
// program goes on.
//
// It also ends the program in order on SIGTERM (a desktop session's logout), SIGINT and SIGHUP: every
// connection is rolled back and closed, the event loops end, and run() returns 128 + the signal's number.
// The handlers are installed by the constructor, before the first connection, so the Firebird client
// installs none of its own. A lost display connection ends the program at once with status 129 instead
// of leaving the engine's shutdown to the toolkit's exit.
class KovApplication : public QApplication {
    Q_OBJECT
public:
    KovApplication(int& argc, char** argv);
    ~KovApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt's own texts (the file dialogs, standard buttons, context menus) in Russian like the rest of the
    // program, from Qt's translation "qtbase_ru.qm" in Qt's translations folder (Debian's package
    // qt6-translations-l10n). False when it is not there: those texts stay in English, nothing else
    // changes.
    static bool installQtTranslation();

    // The desktop program from start-up to exit: the data module and its sign-in, the main window, the
    // event loop, the data module's shutdown. Returns the process's exit status: 0 after an orderly exit,
    // 128 + the signal's number after a signal.
    int run(StartupEnvironment environment = StartupEnvironment::current(), Tdm::LoginRunner login = {});

private:
    void endOnSignal();

    QSocketNotifier* shutdownNotifier_ = nullptr;
    int shutdownFd_ = -1;
    int endingSignal_ = 0; // the signal the program is ending after
    int shutdownStatus_ = 0;
};
