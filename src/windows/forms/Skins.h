#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The looks a user can choose. A skin is a Qt style with a palette; an empty or unknown name gives the
// plain look of the platform.
namespace Skins {
struct Skin {
    QString name;    // stored in the settings file
    QString caption; // shown in the chooser
};
const QList<Skin>& available();
bool isKnown(const QString& name);

// The application-wide look (style and palette of every window created afterwards).
void applyToApplication(const QString& name);
// One window's own look; windows take the session skin when they are created.
void applyToWindow(QWidget* window, const QString& name);
} // namespace Skins
