#include "windows/forms/GeometryStore.h"

#include "engine/core/Ucompar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {
constexpr int StateNormal = 0;
constexpr int StateMaximized = 2;

bool onSomeScreen(const QPoint& topLeft) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().adjusted(-20, -20, 0, 0).contains(topLeft))
            return true;
    return false;
}
} // namespace

namespace GeometryStore {
QString fileName() {
    const QString folder = (c_p && !c_p->IniFileName.isEmpty()) ? QFileInfo(c_p->IniFileName).absolutePath()
                                                                 : QCoreApplication::applicationDirPath();
    return folder + QStringLiteral("/Settings.ini");
}

void restore(QWidget* window, const QString& section) {
    QSettings ini(fileName(), QSettings::IniFormat);
    ini.beginGroup(section);
    bool okW = false, okH = false, okL = false, okT = false;
    const int width = ini.value("Width").toInt(&okW);
    const int height = ini.value("Height").toInt(&okH);
    const int left = ini.value("Left").toInt(&okL);
    const int top = ini.value("Top").toInt(&okT);
    const int state = ini.value("WindowState", StateNormal).toInt();
    ini.endGroup();

    if (okW && okH && width > 0 && height > 0)
        window->resize(width, height);
    // Positions are those of the client area: they mean the same before and after the window manager
    // adds its frame.
    if (okL && okT && onSomeScreen(QPoint(left, top)))
        window->setGeometry(QRect(QPoint(left, top), window->size()));
    if (state == StateMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void store(const QWidget* window, const QString& section) {
    // A maximized window keeps the size it returns to.
    const QRect normal = window->isMaximized() ? window->normalGeometry() : window->geometry();
    QSettings ini(fileName(), QSettings::IniFormat);
    ini.beginGroup(section);
    ini.setValue("Left", normal.x());
    ini.setValue("Top", normal.y());
    ini.setValue("Width", normal.width());
    ini.setValue("Height", normal.height());
    ini.setValue("WindowState", window->isMaximized() ? StateMaximized : StateNormal);
    ini.endGroup();
}
} // namespace GeometryStore
