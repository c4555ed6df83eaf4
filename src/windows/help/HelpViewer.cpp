/*
 * Displays the Markdown manual in a window with history buttons and a search within the page. Page
 * changes, whether from showPage(), a link or the history, end in the browser's sourceChanged
 * signal, where heading anchors are added and the requested one is scrolled to. Pictures pass
 * through loadResource(), which shrinks the wide ones. The window deletes itself on closing, and
 * its destructor stores the placement that the next constructor restores.
 */
#include "windows/help/HelpViewer.h"

#include "windows/forms/GeometryStore.h"
#include "windows/help/HelpPages.h"
#include "windows/help/ManualDocument.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("HelpViewer");
constexpr int PictureMargin = 40;
} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(true);
    // Links to outside addresses are not handed to the system's browser.
    setOpenExternalLinks(false);
    // Every page (also one reached by a link, Back or Forward) gets its anchors before it is shown at
    // one of them.
    connect(this, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        ManualDocument::addHeadingAnchors(*document());
        // Has to follow addHeadingAnchors(): a jump to a heading finds nothing until its anchor
        // exists.
        if (url.hasFragment())
            scrollToAnchor(url.fragment());
    });
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QVariant loaded = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource)
        return loaded;
    const QImage picture = QImage::fromData(loaded.toByteArray());
    // The width is taken when the picture loads. With a viewport of 1000 the room is 960, so a
    // picture 1600 wide is scaled to 960 and one 900 wide is left alone; a very narrow viewport
    // still allows 400.
    const int room = qMax(400, viewport()->width() - PictureMargin);
    // Data that QImage cannot decode is returned as it came, leaving its handling to the text
    // document.
    if (picture.isNull() || picture.width() <= room)
        return loaded;
    return picture.scaledToWidth(room, Qt::SmoothTransformation);
}

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new HelpBrowser(this)), search_(new QLineEdit(this)),
      notFound_(new QLabel(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing destroys the viewer, which is what runs the destructor and stores the placement; a
    // pointer to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Руководство пользователя"));
    resize(1020, 760);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"));
    back_->setShortcut(QKeySequence::Back);
    back_->setToolTip(QStringLiteral("Назад (%1)").arg(back_->shortcut().toString(QKeySequence::NativeText)));
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Вперед"));
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setToolTip(
        QStringLiteral("Вперед (%1)").arg(forward_->shortcut().toString(QKeySequence::NativeText)));
    contents_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Содержание"));
    contents_->setToolTip(QStringLiteral("Содержание руководства"));
    bar->addSeparator();
    search_->setPlaceholderText(QStringLiteral("Найти на странице"));
    search_->setClearButtonEnabled(true);
    search_->setMaximumWidth(280);
    bar->addWidget(search_);
    notFound_->setContentsMargins(8, 0, 0, 0);
    bar->addWidget(notFound_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_, 1);
    browser_->document()->setDocumentMargin(16);

    // The browser reports availability only through signals, so the buttons start disabled to
    // match an empty history.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(contents_, &QAction::triggered, this, [this] { showPage(HelpPages::contents()); });
    connect(search_, &QLineEdit::returnPressed, this, &HelpViewer::findNext);
    // Editing the text removes the "Не найдено" message, which belonged to the previous search.
    connect(search_, &QLineEdit::textChanged, notFound_, &QLabel::clear);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    // A plain QWidget does not close on Esc as a QDialog does, so the key is bound here.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Comes after resize(), so the default 1020 by 760 does not overwrite a remembered placement.
    GeometryStore::restore(this, Section);
}

HelpViewer::~HelpViewer() {
    // Storing here covers both ways the viewer ends: closed by the user, or deleted together with
    // its parent window.
    GeometryStore::store(this, Section);
}

void HelpViewer::showPage(const QUrl& page) {
    // The resource type is given outright, so the page is read as Markdown whatever its address
    // looks like.
    browser_->setSource(page, QTextDocument::MarkdownResource);
}

// Searches onward from the text cursor, so pressing Enter again moves to the next match. Blank
// text finds nothing and shows no message.
bool HelpViewer::findNext() {
    const QString text = search_->text().trimmed();
    notFound_->clear();
    if (text.isEmpty())
        return false;
    if (browser_->find(text))
        return true;
    // Past the last place: once more from the top of the page.
    const QTextCursor kept = browser_->textCursor();
    // QTextEdit's find() stops at the end of the document, so the cursor goes to the start for a
    // second try. With a single match on the page, this finds the same place again.
    browser_->moveCursor(QTextCursor::Start);
    if (browser_->find(text))
        return true;
    // Undoes the move to the start, so a failed search leaves the reader's position and selection
    // as they were.
    browser_->setTextCursor(kept);
    notFound_->setText(QStringLiteral("Не найдено"));
    return false;
}
