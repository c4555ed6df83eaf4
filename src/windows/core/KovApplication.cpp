#include "windows/core/KovApplication.h"

#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

KovApplication::KovApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("KOV"));
}

bool KovApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    return false;
}
