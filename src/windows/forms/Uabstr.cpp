/*
 * Supplies what the derived windows share: the common actions, the question about unsaved changes
 * and the remembered placement. All actions start disabled; setHandler() brings one to life and
 * withdraw() takes it away, and handled_ and withdrawn_ together decide whether it may be enabled.
 * A close request goes through reject(), which lets settleUnsavedChanges() decide. The first
 * showing notes the section name and restores the placement, and the destructor stores it under
 * that name.
 */
#include "windows/forms/Uabstr.h"

#include "windows/service/Messages.h"

#include "engine/core/Ucompar.h"
#include "windows/forms/GeometryStore.h"
#include "windows/forms/Icons.h"
#include "windows/forms/Skins.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

TfmAbstr::TfmAbstr(QWidget* parent) : QDialog(parent), layoutMain_(new QVBoxLayout(this)) {
    layoutMain_->setContentsMargins(0, 0, 0, 0);
    layoutMain_->setSpacing(0);
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPointSize(8);
    setFont(font);
    // Windows get the usual title-bar buttons (a dialog would show only close).
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    for (const CommonActionInfo& info : commonActions()) {
        auto* a = new QAction(commonIcon(info.image), info.caption, this);
        a->setObjectName(QLatin1String(info.objectName));
        a->setToolTip(info.hint.isEmpty() ? info.caption : info.hint);
        a->setStatusTip(info.hint);
        a->setShortcuts(info.keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // Until setHandler() gives it something to do, neither its button nor its shortcut
        // responds.
        a->setEnabled(false);
        // Adding the action to the window itself makes its shortcut work even when no tool bar
        // carries it.
        addAction(a);
        actions_.insert(info.action, a);
    }
    Skins::applyToWindow(this, c_p ? c_p->SkinName : QString());
}

// A window that was never shown has no section yet and stores nothing, so it cannot overwrite a
// placement saved earlier.
TfmAbstr::~TfmAbstr() {
    // The section was taken while the window was still of its own class (here it is only TfmAbstr).
    if (!section_.isEmpty())
        GeometryStore::store(this, section_);
}

QString TfmAbstr::geometrySection() const {
    const QString name = QString::fromLatin1(metaObject()->className());
    // Any namespace is cut off: "A::TfmB" gives "TfmB". Without a colon lastIndexOf() returns -1,
    // and the name is kept from position 0.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void TfmAbstr::trigger(CommonAction which) {
    if (QAction* a = action(which); a && a->isEnabled())
        a->trigger();
}

void TfmAbstr::setHandler(CommonAction which, std::function<void()> handler) {
    QAction* a = action(which);
    // Drops the previous handler, so a second call replaces it instead of making both run.
    a->disconnect(this);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    handled_.insert(which);
    // A withdrawn action stays disabled even if its handler is set later, so the two calls may
    // come in either order.
    a->setEnabled(!withdrawn_.contains(which));
}

void TfmAbstr::setUnsavedChanges(std::function<bool()> pending, std::function<bool()> save) {
    pending_ = std::move(pending);
    save_ = std::move(save);
}

TfmAbstr::Settled TfmAbstr::settleUnsavedChanges() {
    if (!pending_ || !pending_())
        return Settled::NothingPending;
    switch (Msg::askYesNoCancel(QStringLiteral("Сохранить изменения?"))) {
    case TMessages::Answer::Yes:
        // A failed save, or none supplied, keeps the window open so that the changes are not lost.
        return save_ && save_() ? Settled::Saved : Settled::Stay;
    case TMessages::Answer::No:
        return Settled::Dropped;
    case TMessages::Answer::Cancel:
        break;
    }
    return Settled::Stay;
}

// The title bar's close button arrives here too, through QDialog's close handling, which ignores
// the close if the window is still visible afterwards. Returning without calling the base is
// therefore enough to stay open.
void TfmAbstr::reject() {
    switch (settleUnsavedChanges()) {
    case Settled::Stay:
        return;
    case Settled::Saved:
        // Saving on the way out ends as accepted, so the caller of exec() can tell it from a plain
        // close.
        accept();
        return;
    case Settled::NothingPending:
    case Settled::Dropped:
        QDialog::reject();
        return;
    }
}

void TfmAbstr::setActionAvailable(CommonAction which, bool available) {
    action(which)->setEnabled(available && handled_.contains(which) && !withdrawn_.contains(which));
}

namespace {
// Drops separators that lead, trail or follow another separator.
void tidySeparators(QToolBar* bar) {
    QAction* pending = nullptr; // a separator kept only if an action follows it
    bool anyBefore = false;
    // actions() returns a copy of the list, so removing from the bar during the loop is harmless.
    // For "| A | | B |" the first separator has no action before it, the second of the pair
    // follows one still pending, and the last is left pending after the loop; "A | B" remains.
    for (QAction* a : bar->actions()) {
        if (!a->isSeparator()) {
            anyBefore = true;
            pending = nullptr;
            continue;
        }
        if (!anyBefore || pending)
            bar->removeAction(a);
        else
            pending = a;
    }
    if (pending)
        bar->removeAction(pending);
}
} // namespace

void TfmAbstr::withdraw(const QList<CommonAction>& which) {
    // Call this after the tool bars are made: only bars that exist now lose the actions.
    const QList<QToolBar*> bars = findChildren<QToolBar*>();
    for (CommonAction w : which) {
        QAction* a = action(w);
        withdrawn_.insert(w);
        a->setEnabled(false);
        removeAction(a);
        for (QToolBar* bar : bars)
            bar->removeAction(a);
    }
    for (QToolBar* bar : bars) {
        tidySeparators(bar);
        // A bar with nothing left in it would be an empty strip across the window.
        if (bar->actions().isEmpty())
            bar->hide();
    }
}

void TfmAbstr::keyPressEvent(QKeyEvent* event) {
    // An enabled Cancel action has taken Esc as its shortcut before it gets here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would answer Esc with reject(), closing even a window that has no enabled Cancel
        // action.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QToolBar* TfmAbstr::addToolBar(const QList<CommonAction>& actions, const QList<int>& groupsBefore) {
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    for (int i = 0; i < actions.size(); ++i) {
        // groupsBefore holds positions in the actions list: with four actions, {2} puts the
        // separator between the second and the third.
        if (groupsBefore.contains(i))
            bar->addSeparator();
        bar->addAction(action(actions[i]));
    }
    // Bars are appended to the main layout, so a window that wants one on top must add it before
    // its other contents.
    layoutMain()->addWidget(bar);
    return bar;
}

void TfmAbstr::setDesignedSize(int width, int height) {
    resize(width, height);
}

void TfmAbstr::setVisible(bool visible) {
    // The stored placement is applied just before the first showing, after the derived window has set
    // its designed size.
    if (visible && section_.isEmpty()) {
        // A filled section_ also marks that the window has been shown, so hiding and showing it
        // again leaves it where the user put it.
        section_ = geometrySection();
        GeometryStore::restore(this, section_);
    }
    QDialog::setVisible(visible);
}
