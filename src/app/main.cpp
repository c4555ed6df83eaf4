// kov: the desktop program. Start-up brings up settings, skin, connections and the sign-in; the main
// window then runs until it is closed.
#include "engine/core/ProgramVersion.h"
#include "windows/core/KovApplication.h"
#include "windows/forms/DesktopMessages.h"
#include "windows/help/Help.h"

#include <QLocale>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered without a display: an administrator checks an installation over ssh.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts(ProgramVersion::versionLine(QStringLiteral("kov")).toUtf8().constData());
        return 0;
    }
    // First of all: it installs the handlers of SIGTERM, SIGINT and SIGHUP before any connection.
    KovApplication app(argc, argv);
    // Numbers and dates as the users write them: 1234,50 and 01.09.2026.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    DesktopMessages messages;
    Msg::install(&messages);
    // F1 in any window, the sign-in included: the manual at that window's page.
    HelpKey helpKey;
    app.installEventFilter(&helpKey);
    return app.run();
}
