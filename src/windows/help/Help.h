#pragma once

#include <QObject>
#include <QUrl>

class HelpViewer;
class QWidget;

// Opening the user's manual. The program has one help viewer; it goes with the window the user asks
// from, as a window of that window, so that a modal window does not block it, and it closes with it.
namespace Help {
// The viewer at `page`, beside the window of `from` (none: a window of its own).
HelpViewer* show(QWidget* from, const QUrl& page);
// The viewer at the page of the window of `from`, or at the contents when it has none.
HelpViewer* showFor(QWidget* from);
HelpViewer* showContents(QWidget* from);
// The viewer that is open, if any.
HelpViewer* viewer();
} // namespace Help

// F1 in any window of the program opens the manual at that window's page. Installed on the application.
class HelpKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
