/*
 * Turns a skin name into a style and a palette and applies them to the application or to a single
 * window. Both apply functions replace an unknown name by the empty one, and paletteOf() answers
 * that with the platform's palette from plainLook(). That look is captured once, on first use, so
 * it has to be asked for before the application's style is changed.
 */
#include "windows/forms/Skins.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {
// Also the base of bluePalette(): a colour changed here changes the blue skin too, unless it is
// overridden there.
QPalette lightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, QColor(239, 239, 239));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // The disabled shades must follow the general colours, since setColor() without a group writes
    // the role for every group and would overwrite them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    return p;
}

QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 56, 60), base(35, 37, 40), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    // The bevel shades of a dark window. Left at the light defaults, the style etches disabled text with a
    // white shadow, and a disabled menu item reads as brightly as an enabled one.
    p.setColor(QPalette::Light, window.lighter(150));
    // The factors are percentages of brightness. The window's brightest channel, 60, becomes 90
    // for Light, 75 for Midlight, and about 46 for Mid and 37 for Dark, which keeps the bevel
    // shades in order around the window colour.
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(130));
    p.setColor(QPalette::Dark, window.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    // With the window's own colour as the disabled Light role, the etched shadow under disabled
    // text disappears into the background.
    p.setColor(QPalette::Disabled, QPalette::Light, window);
    return p;
}

// Replaces four roles of the light palette; text, input background, tooltip and disabled colours
// stay as they are there.
QPalette bluePalette() {
    QPalette p = lightPalette();
    p.setColor(QPalette::Window, QColor(214, 228, 245));
    p.setColor(QPalette::Button, QColor(200, 218, 240));
    p.setColor(QPalette::AlternateBase, QColor(235, 242, 251));
    p.setColor(QPalette::Highlight, QColor(30, 90, 170));
    return p;
}

// The platform's own look, captured before any skin is applied.
struct PlainLook {
    QString styleName;
    QPalette palette;
};
// The static is filled by the first call and later calls return the same look, whatever style is
// active by then.
const PlainLook& plainLook() {
    static const PlainLook look{QApplication::style() ? QApplication::style()->name() : QString(),
                                QApplication::style() ? QApplication::style()->standardPalette()
                                                      : QPalette()};
    return look;
}

// Names are compared with case, so "dark" gets the platform's palette. A skin added to available()
// needs a branch here as well, or choosing it gives the Fusion style with the platform's colours.
QPalette paletteOf(const QString& name) {
    if (name == QLatin1String("Light"))
        return lightPalette();
    if (name == QLatin1String("Dark"))
        return darkPalette();
    if (name == QLatin1String("Blue"))
        return bluePalette();
    return plainLook().palette;
}
} // namespace

namespace Skins {
// The first entry has an empty name, so isKnown() accepts the empty name too; applyToApplication()
// therefore tests for emptiness separately.
const QList<Skin>& available() {
    static const QList<Skin> skins = {
        {QString(), QStringLiteral("Без темы")},
        {QStringLiteral("Light"), QStringLiteral("Светлая")},
        {QStringLiteral("Blue"), QStringLiteral("Голубая")},
        {QStringLiteral("Dark"), QStringLiteral("Тёмная")},
    };
    return skins;
}

bool isKnown(const QString& name) {
    for (const Skin& s : available())
        if (s.name == name)
            return true;
    return false;
}

void applyToApplication(const QString& name) {
    plainLook(); // capture before the first change
    const bool skinned = isKnown(name) && !name.isEmpty();
    // The style goes first because switching it can reset the application's palette. Fusion draws
    // its controls from the palette, whereas native styles may ignore part of it. The application
    // takes ownership of the created style.
    QApplication::setStyle(QStyleFactory::create(skinned ? QStringLiteral("Fusion") : plainLook().styleName));
    QApplication::setPalette(paletteOf(skinned ? name : QString()));
}

void applyToWindow(QWidget* window, const QString& name) {
    if (!window)
        return;
    // Only the palette changes here. The style stays the application's, so a window with its own
    // skin keeps the controls the other windows have.
    window->setPalette(paletteOf(isKnown(name) ? name : QString()));
}
} // namespace Skins
