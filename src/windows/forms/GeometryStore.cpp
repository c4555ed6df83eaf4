/*
 * Carries a window's client rectangle and maximized state from one run to the next as text values
 * in an ini section named by the caller. Both directions load the document afresh from the path
 * fileName() gives, so nothing is held between calls. A KovError ends here as a log warning:
 * restore() then leaves the window untouched and store() returns false.
 */
#include "windows/forms/GeometryStore.h"

#include "engine/core/IniFile.h"
#include "engine/core/KovError.h"
#include "engine/core/Ucompar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
constexpr int StateNormal = 0;
constexpr int StateMaximized = 2;

// Only the top left corner is tested. The area is widened by 20 pixels to the left and above:
// where it starts at 0,0, a corner at -15,-5 passes and one at -25,0 does not.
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
    IniFile::Document ini;
    try {
        ini = IniFile::Document::load(fileName());
    } catch (const KovError& e) {
        qWarning("%s", qPrintable(e.text())); // the window keeps its designed placement
        return;
    }
    // The flags tell a stored 0, a valid position, from text that is no number.
    bool okW = false, okH = false, okL = false, okT = false;
    const int width = ini.value(section, QStringLiteral("Width")).toInt(&okW);
    const int height = ini.value(section, QStringLiteral("Height")).toInt(&okH);
    const int left = ini.value(section, QStringLiteral("Left")).toInt(&okL);
    const int top = ini.value(section, QStringLiteral("Top")).toInt(&okT);
    const int state = ini.value(section, QStringLiteral("WindowState")).toInt();

    // The size goes first because the move below reuses window->size(); it also holds when the
    // position is refused.
    if (okW && okH && width > 0 && height > 0)
        window->resize(width, height);
    // Positions are those of the client area: they mean the same before and after the window manager
    // adds its frame.
    if (okL && okT && onSomeScreen(QPoint(left, top)))
        window->setGeometry(QRect(QPoint(left, top), window->size()));
    // Maximizing comes last, over the normal rectangle just set, and the OR keeps the window's
    // other state flags.
    if (state == StateMaximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

bool store(const QWidget* window, const QString& section) {
    // A maximized window keeps the size it returns to.
    const QRect normal = window->isMaximized() ? window->normalGeometry() : window->geometry();
    try {
        IniFile::Document ini = IniFile::Document::load(fileName());
        ini.setValue(section, QStringLiteral("Left"), QString::number(normal.x()));
        ini.setValue(section, QStringLiteral("Top"), QString::number(normal.y()));
        ini.setValue(section, QStringLiteral("Width"), QString::number(normal.width()));
        ini.setValue(section, QStringLiteral("Height"), QString::number(normal.height()));
        ini.setValue(section, QStringLiteral("WindowState"),
                     QString::number(window->isMaximized() ? StateMaximized : StateNormal));
        if (ini.isModified())
            ini.save();
        return true;
    } catch (const KovError& e) {
        // Called while the window closes: the placement is lost, nothing else is.
        qWarning("%s", qPrintable(e.text()));
        return false;
    }
}
} // namespace GeometryStore
