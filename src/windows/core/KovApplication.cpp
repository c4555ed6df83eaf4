#include "windows/core/KovApplication.h"

#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

KovApplication::KovApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("KOV"));
    // Qt's own texts (file dialogs, standard buttons, context menus) in Russian like the rest of the
    // program; without the translations package they stay in English and nothing else changes.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool KovApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    return false;
}
