#pragma once

#include <QPalette>
#include <QString>

// A skin as a user sees it, whatever colours it picks: every background (window, input field, button) dark
// with light text on it, or light with dark text. Empty when the palette looks so; otherwise the first pair
// that does not.
inline QString skinLookMismatch(const QPalette& palette, bool dark) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Window, QPalette::WindowText},
        {QPalette::Base, QPalette::Text},
        {QPalette::Button, QPalette::ButtonText}};
    for (const auto& [background, text] : pairs) {
        const QColor back = palette.color(background), fore = palette.color(text);
        const bool ok = dark ? back.lightnessF() < 0.35f && fore.lightnessF() > 0.75f
                             : back.lightnessF() > 0.75f && fore.lightnessF() < 0.25f;
        if (!ok)
            return QStringLiteral("%1 text on %2").arg(fore.name(), back.name());
    }
    return QString();
}
