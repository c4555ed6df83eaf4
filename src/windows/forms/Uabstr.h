#pragma once

#include "windows/forms/CommonActions.h"

#include <QDialog>
#include <QHash>
#include <QSet>

#include <functional>

class QAction;
class QToolBar;
class QVBoxLayout;

// The base of every window: the session skin, a remembered placement, and the common actions with their
// captions, images and keys. An action is enabled only once the window gives it a handler; its key then
// works anywhere in the window.
class TfmAbstr : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbstr(QWidget* parent = nullptr);
    ~TfmAbstr() override;

    QAction* action(CommonAction which) const { return actions_.value(which); }
    // Runs the action as its key or button would (nothing when it is disabled).
    void trigger(CommonAction which);

    // The section of the geometry store: the window's class name.
    QString geometrySection() const;

protected:
    // Where derived windows place their controls.
    QVBoxLayout* layoutMain() const { return layoutMain_; }
    void setHandler(CommonAction which, std::function<void()> handler);
    // Designed client size; the stored placement, if any, wins when the window is first shown.
    void setDesignedSize(int width, int height);
    // The tool bar across the top with large images and captions under them; the actions at the
    // positions in `groupsBefore` start a new group.
    QToolBar* addToolBar(const QList<CommonAction>& actions, const QList<int>& groupsBefore = {});

    // Esc belongs to the Cancel action: a window without a Cancel handler is not closed by it.
    void keyPressEvent(QKeyEvent* event) override;

    // An action with a handler can still be out of use for a while (an empty list, say).
    void setActionAvailable(CommonAction which, bool available);
    // Actions that do nothing in this window are not offered: they leave its tool bars (with the
    // separators left without a group, and a bar left empty hidden), their keys do nothing, and no handler
    // brings them back.
    void withdraw(const QList<CommonAction>& which);

    // An editable window: `pending` tells whether it holds changes not yet saved, `save` saves them (false
    // when the save was refused and the window stays open). Closing it then asks first.
    void setUnsavedChanges(std::function<bool()> pending, std::function<bool()> save);
    // Asks "Сохранить изменения?" when changes are pending: Yes saves (Stay when the save is refused), No
    // drops them, Cancel stays. A command that re-reads the window goes on unless the answer is Stay.
    enum class Settled { NothingPending, Saved, Dropped, Stay };
    Settled settleUnsavedChanges();

public:
    void setVisible(bool visible) override;
    // Esc, Cancel and the window's own close button: with changes not yet saved, "Сохранить изменения?" —
    // Yes saves and closes, No closes and drops them, Cancel stays in the window.
    void reject() override;

private:
    QVBoxLayout* layoutMain_;
    QHash<CommonAction, QAction*> actions_;
    QSet<CommonAction> handled_;
    QSet<CommonAction> withdrawn_;
    QString section_; // set when the window is first shown
    std::function<bool()> pending_;
    std::function<bool()> save_;
};
