#pragma once

#include <QTextBrowser>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

// The text browser of the help viewer: pages of the manual with their headings as anchors, pictures no
// wider than the browser.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The user's manual inside the program: back, forward, the contents and a search on the page.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    void showPage(const QUrl& page);
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return search_; }
    QLabel* searchOutcome() const { return notFound_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* contentsAction() const { return contents_; }
    // The next place of the search field's text on the page, from the cursor on and then from the top;
    // false (and "Не найдено" beside the field) when the page does not hold it.
    bool findNext();

private:
    HelpBrowser* browser_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
    QLineEdit* search_;
    QLabel* notFound_;
};
