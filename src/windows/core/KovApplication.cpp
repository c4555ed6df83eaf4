#include "windows/core/KovApplication.h"

#include "engine/core/ConnectionConfig.h"
#include "engine/platform/ShutdownSignals.h"
#include "windows/core/Umain.h"
#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> orderlyEnd{false};
int shutdownDescriptor = -1;

// Runs before the application object starts any thread (the display connection's, the engine's come
// later), so that every thread inherits the blocked signals.
int& withShutdownSignalsBlocked(int& argc) {
    shutdownDescriptor = installNotifyingShutdownSignals();
    return argc;
}

// The toolkit calls exit() when the display connection breaks. Left to run, exit() would shut the embedded
// engine down under open connections; ending the process here drops their uncommitted work just as well
// and can neither hang nor spin.
void endAbruptly() {
    if (orderlyEnd.load())
        return;
    endAtOnce(hangUpSignal());
}
} // namespace

KovApplication::KovApplication(int& argc, char** argv)
    : QApplication(withShutdownSignalsBlocked(argc), argv) {
    setApplicationName(QStringLiteral("KOV"));
    installQtTranslation();

    shutdownFd_ = shutdownDescriptor;
    if (shutdownFd_ >= 0) {
        shutdownNotifier_ = new QSocketNotifier(shutdownFd_, QSocketNotifier::Read, this);
        connect(shutdownNotifier_, &QSocketNotifier::activated, this, &KovApplication::endOnSignal);
    }
    std::atexit(endAbruptly);
}

bool KovApplication::installQtTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

KovApplication::~KovApplication() {
    orderlyEnd.store(true);
}

bool KovApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    return false;
}

void KovApplication::endOnSignal() {
    const int signal = readShutdownSignal(shutdownFd_);
    if (signal == 0)
        return;
    if (endingSignal_ != 0)
        endAtOnce(endingSignal_); // a second signal: the orderly end is not coming
    endingSignal_ = signal;
    shutdownStatus_ = shutdownExitStatus(signal);
    endAfterGrace(signal);
    runShutdownCleanups();
    // Ends every event loop, the modal ones included, and new ones end at once, so a window's handler that
    // goes on after its dialog finds no answer and the program unwinds to the data module's shutdown, which
    // closes the connections: the database drops whatever they had not committed. (Rolling back here,
    // under the windows' open statements, leaves the embedded engine spinning when they are closed.)
    exit(shutdownStatus_);
}

int KovApplication::run(StartupEnvironment environment, Tdm::LoginRunner login) {
    try {
        dm = new Tdm(std::move(environment), std::move(login));
        if (dm->DataModuleCreate() && shutdownStatus_ == 0) {
            TfmMain main;
            main.show();
            exec();
        }
    } catch (const std::exception& e) {
        if (shutdownStatus_ == 0)
            Msg::error(Launchers::failureText(e));
    }
    delete dm;
    dm = nullptr;
    return shutdownStatus_;
}
