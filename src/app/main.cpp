// kov: the desktop program. Start-up brings up settings, skin, connections and the sign-in; the main
// window then runs until it is closed.
#include "windows/core/KovApplication.h"
#include "windows/core/Udm.h"
#include "windows/core/Umain.h"
#include "windows/forms/DesktopMessages.h"
#include "windows/forms/Launchers.h"

#include <QLocale>

int main(int argc, char** argv) {
    KovApplication app(argc, argv);
    // Numbers and dates as the users write them: 1234,50 and 01.09.2026.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    DesktopMessages messages;
    Msg::install(&messages);

    try {
        dm = new Tdm;
        if (dm->DataModuleCreate()) {
            fmMain = new TfmMain;
            fmMain->show();
            app.exec();
            delete fmMain;
            fmMain = nullptr;
        }
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    delete dm;
    dm = nullptr;
    return 0;
}
