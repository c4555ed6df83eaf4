// The desktop program signed in without its sign-in window, for the tests that end it from outside (a
// signal, a lost display): "lifecycle_probe FOLDER LOGIN PASSWORD" runs the program's own start-up on the
// connection files in FOLDER, signs LOGIN in through the real sign-in check, opens the main window and
// prints "ready" once its event loop runs; with "quit" after the password it then ends as when its main
// window is closed.
#include "engine/core/Connections.h"
#include "engine/core/LoginCheck.h"
#include "windows/core/KovApplication.h"
#include "windows/service/Messages.h"

#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {
// No message box can be answered here: every message goes to standard error.
class PrintedMessages : public TMessages {
public:
    void error(const QString& text) override { print(text); }
    void information(const QString& text) override { print(text); }
    void plain(const QString& text) override { print(text); }
    bool askYesNo(const QString& text) override {
        print(text);
        return false;
    }
    Answer askYesNoCancel(const QString& text) override {
        print(text);
        return Answer::Cancel;
    }

private:
    static void print(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};
} // namespace

int main(int argc, char** argv) {
    KovApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: lifecycle_probe FOLDER LOGIN PASSWORD [quit]\n");
        return 2;
    }
    PrintedMessages messages;
    Msg::install(&messages);
    const bool quit = args.value(4).startsWith(QLatin1String("quit"));
    const int quitAfterMs = args.value(4).section(QLatin1Char(':'), 1).toInt();
    const auto signIn = [&args, quit, quitAfterMs] {
        const auto outcome = checkLogin(Connections::connSYS(), args[2], args[3]);
        if (!outcome)
            return false;
        c_p->UserStatus = outcome->status;
        QTimer::singleShot(0, [quit, quitAfterMs] {
            std::printf("ready\n");
            std::fflush(stdout);
            if (quit)
                QTimer::singleShot(quitAfterMs, [] { QCoreApplication::quit(); });
        });
        return true;
    };
    return app.run({QDir(args[1]).filePath(QStringLiteral("kov")), QStringLiteral("PROBE")}, signIn);
}
