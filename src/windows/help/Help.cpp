#include "windows/help/Help.h"

#include "windows/help/HelpPages.h"
#include "windows/help/HelpViewer.h"

#include <QApplication>
#include <QKeyEvent>

namespace Help {
HelpViewer* viewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<HelpViewer*>(w))
            return v;
    return nullptr;
}

namespace {
// The window the viewer goes with: that of `from`, but never a popup (an open menu, a list of choices),
// which closes at once, nor the viewer itself.
QWidget* ownerOf(QWidget* from, const HelpViewer* v) {
    QWidget* owner = from ? from->window() : nullptr;
    while (owner && (owner->windowType() == Qt::Popup || owner == v))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}
} // namespace

HelpViewer* show(QWidget* from, const QUrl& page) {
    HelpViewer* v = viewer();
    QWidget* owner = ownerOf(from, v);
    if (!v) {
        v = new HelpViewer(owner);
    } else if (v->parentWidget() != owner) {
        const QRect placed = v->geometry();
        v->setParent(owner, v->windowFlags());
        v->setGeometry(placed);
    }
    v->showPage(page);
    v->show();
    v->raise();
    v->activateWindow();
    return v;
}

HelpViewer* showFor(QWidget* from) {
    return show(from, HelpPages::forWindow(from));
}

HelpViewer* showContents(QWidget* from) {
    return show(from, HelpPages::contents());
}
} // namespace Help

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // The key reaches the window's native window first and then its widget: the widget answers it.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (!qobject_cast<HelpViewer*>(widget->window()))
        Help::showFor(widget);
    return true;
}
