// The user's manual inside the program: F1 in a window opens the help viewer at that window's page,
// every window the main menu opens has a page of its own, and no link or picture of the manual leads
// nowhere.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "windows/calc/PreRunCheckDialog.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/calc/SourcesWindow.h"
#include "windows/core/MainPicture.h"
#include "windows/core/Uenter.h"
#include "windows/core/Umain.h"
#include "windows/help/Help.h"
#include "windows/help/HelpPages.h"
#include "windows/help/HelpViewer.h"
#include "windows/help/ManualDocument.h"
#include "windows/refbooks/Uspr01e.h"
#include "windows/refbooks/Uspr01s.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// The manual's pages as the resources hold them.
QList<QUrl> manualPages() {
    // The iterator is given no subdirectory flag, so just the files lying directly in :/manual are
    // taken. A page put in a folder below would not be in this list.
    QList<QUrl> pages;
    QDirIterator it(QStringLiteral(":/manual"), {QStringLiteral("*.md")}, QDir::Files);
    // The iterator yields resource paths such as ":/manual/index.md"; with "qrc" in front they
    // become "qrc:/manual/index.md", the form the viewer's addresses have, so the two can be
    // compared as URLs.
    while (it.hasNext())
        pages << QUrl(QStringLiteral("qrc") + it.next());
    return pages;
}

// Loads the page into a document of its own on each call. A page that fails to load has no
// anchors, so deadEnd() then reports an address with a fragment as a missing heading.
QStringList anchorsOf(const QUrl& page) {
    QTextDocument document;
    if (!ManualDocument::load(page, document))
        return {};
    return ManualDocument::anchors(document);
}

// Why a page address leads nowhere; empty when its page and anchor are there.
QString deadEnd(const QUrl& target) {
    // The address must already be absolute: callers resolve a relative link against its page
    // first. An http link keeps its own scheme through that and ends here.
    if (target.scheme() != QLatin1String("qrc") || !target.path().startsWith(QLatin1String("/manual/")))
        return QStringLiteral("%1 is outside the manual").arg(target.toString());
    // Asked before the anchors, so that a wrong file name is reported as a missing page and not as
    // a missing heading.
    if (!QFile::exists(ManualDocument::resourcePath(target)))
        return QStringLiteral("%1: no such page").arg(target.toString());
    // An address without a fragment needs no more than the page itself, which is not loaded in
    // that case.
    if (target.hasFragment() && !anchorsOf(target).contains(target.fragment()))
        return QStringLiteral("%1: no such heading on the page").arg(target.toString());
    return {};
}

// A window of each kind F1 is pressed in, built on demand, and the widget that has the key.
struct Shown {
    // Owns the window. The two pointers below point to it or to widgets inside it, so they hold
    // only as long as this one does.
    std::unique_ptr<QWidget> window;
    // Must be set by the factory: the test takes its window() and sends the key to it without a
    // null check.
    QWidget* keyTarget = nullptr;
    QWidget* owner = nullptr; // the window the viewer must go with, when not the key's own
};
using WindowFactory = std::function<Shown()>;

// Gives back a factory, not a window. The rows are made before the test body runs, while a window
// may be built only after the body has set up its session and message script.
template <class Window> WindowFactory plain() {
    return [] {
        Shown s{std::make_unique<Window>(), nullptr};
        s.keyTarget = s.window.get();
        return s;
    };
}
} // namespace

// Lets a test data column carry the factory: addColumn and QFETCH need the type known to Qt's
// meta-object system. The macro has to stand at global scope, hence outside the namespace.
Q_DECLARE_METATYPE(WindowFactory)

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void f1OpensTheWindowsPage_data();
    void f1OpensTheWindowsPage();
    void everyMenuWindowHasAPageOfItsOwn();
    void everyWindowOfTheTableHasItsPage();
    void everyLinkAndPictureResolves();
    void everyPageAndPictureIsReachable();
    void headingsAreNamedAsGitHubNamesThem_data();
    void headingsAreNamedAsGitHubNamesThem();
    void repeatedHeadingsGetNumbers();
    void viewerGoesBackForwardAndToTheContents();
    void viewerFindsOnThePage();
    void oneViewerGoesWithTheWindowAskedFrom();
    void manualItemOpensTheContents();

private:
    // A member, so that the filter stays installed through all the tests; Qt drops a filter by
    // itself when the filter object is destroyed.
    HelpKey helpKey_;
};

void TestHelp::initTestCase() {
    // As the program does in main().
    qApp->installEventFilter(&helpKey_);
}

// Qt Test runs this after each test function and each data row, so the next one starts with no
// viewer. It also frees the viewers opened with a null parent, which no window would delete. With
// no viewer the delete does nothing.
void TestHelp::cleanup() {
    delete Help::viewer();
}

// Each row pairs a factory with the address expected, written relative to the manual; the test
// turns it into a full one. Rows that spell out a lambda are those where the key goes to something
// other than the window, or where the window needs preparing.
void TestHelp::f1OpensTheWindowsPage_data() {
    QTest::addColumn<WindowFactory>("make");
    QTest::addColumn<QString>("page");
    QTest::newRow("sign-in, the key in the login field") << WindowFactory([] {
        auto w = std::make_unique<TfmEnter>();
        // Taken before the move below: the braces are evaluated left to right, so reading through
        // w after std::move(w) would go through a null pointer. The widget itself stays where it
        // is.
        QWidget* field = w->edLogin;
        return Shown{std::move(w), field};
    }) << "start.md#вход-в-программу";
    QTest::newRow("organizations, the key in the grid") << WindowFactory([] {
        auto w = std::make_unique<TfmSpr01s>();
        QWidget* grid = w->findChild<QAbstractItemView*>();
        return Shown{std::move(w), grid};
    }) << "refbooks.md#организации";
    QTest::newRow("an organization's editor") << plain<TfmSpr01e>() << "refbooks.md#организации";
    QTest::newRow("calculation journal") << plain<Tfmrs1s>() << "calculation.md#журнал-расчетов";
    QTest::newRow("check before a run") << plain<PreRunCheckDialog>() << "check.md#проверка-перед-расчетом";
    QTest::newRow("sources, a plain dialog with a page")
        << plain<SourcesWindow>() << "calculation.md#источники-суммы-и-часов";
    QTest::newRow("a message over the journal takes the journal's page") << WindowFactory([] {
        auto journal = std::make_unique<Tfmrs1s>();
        journal->show();
        // The journal is the parent and deletes the box. It is shown with show(), not exec(), so
        // the factory returns at once. No owner is given, so the viewer must belong to the box
        // although the page is the journal's.
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("KOV"),
                                    QStringLiteral("Нет данных"), QMessageBox::Ok, journal.get());
        box->show();
        return Shown{std::move(journal), box};
    }) << "calculation.md#журнал-расчетов";
    QTest::newRow("an open menu is left for its window") << WindowFactory([] {
        auto journal = std::make_unique<Tfmrs1s>();
        journal->show();
        auto* popup = new QMenu(journal.get());
        popup->addAction(QStringLiteral("Показатели объема"));
        popup->popup(journal->mapToGlobal(QPoint(20, 20)));
        // A popup menu is a window in its own right, so its window() would give the menu. The
        // journal is named as owner because the viewer must outlast the menu's closing.
        QWidget* owner = journal.get();
        return Shown{std::move(journal), popup, owner};
    }) << "calculation.md#журнал-расчетов";
    QTest::newRow("a window without a page of its own") << WindowFactory([] {
        auto w = std::make_unique<TfmAbstr>();
        w->resize(300, 200);
        QWidget* target = w.get();
        return Shown{std::move(w), target};
    }) << "index.md";
    QTest::newRow("main window") << plain<TfmMain>() << "start.md#главное-окно";
    QTest::newRow("main window, the key in its picture") << WindowFactory([] {
        auto w = std::make_unique<TfmMain>();
        QWidget* picture = w->findChild<MainPicture*>();
        return Shown{std::move(w), picture};
    }) << "start.md#главное-окно";
}

// The session and the message script come before make() and are declared above the window, so they
// are there when it is built and are destroyed after it.
void TestHelp::f1OpensTheWindowsPage() {
    QFETCH(WindowFactory, make);
    QFETCH(QString, page);
    SessionFixture session;
    ScriptedMessages messages;
    Shown shown = make();
    shown.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
    // For the login field this is the sign-in window, for a message box the box itself, for the
    // open menu the owner given by its row.
    QWidget* window = shown.owner ? shown.owner : shown.keyTarget->window();
    // Activation is asked for and awaited only without an explicit owner. In the menu row the
    // popup is open over the journal and has to stay so until the key arrives.
    if (!shown.owner) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The event is delivered through the application object, so it passes the filter installed in
    // initTestCase() before it reaches the widget.
    QTest::keyClick(shown.keyTarget, Qt::Key_F1);

    HelpViewer* viewer = Help::viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->browser()->source(), HelpPages::url(page));
    // A window of the window asked from, so that a modal window does not block it.
    QCOMPARE(viewer->parentWidget(), window);
    const QUrl source = viewer->browser()->source();
    // Looks at the document the browser really holds, not at a fresh load of the page, so a page
    // shown without its heading anchors fails here. The contents page is expected without a
    // fragment and skips this.
    if (source.hasFragment())
        QVERIFY2(ManualDocument::anchors(*viewer->browser()->document()).contains(source.fragment()),
                 qPrintable(source.toString()));
    QVERIFY(!viewer->browser()->document()->isEmpty());
}

// Opens every item of the main menu that is in use; in each window it opens, F1 must show a page of that
// window's own.
void TestHelp::everyMenuWindowHasAPageOfItsOwn() {
    SessionFixture session; // an administrator: every item is in use
    ScriptedMessages messages;
    TfmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // What the timer saw, kept as plain values because the window may be gone by the time it is
    // checked. The checks wait until after the loops, since a QVERIFY inside the timer's lambda
    // would leave only the lambda.
    struct Opened {
        QString item;
        QString windowClass;
        QUrl expected;
        QUrl shown;
    };
    QList<Opened> opened;
    QStringList failures;
    // Menus whose every item opens a window of the program.
    const QStringList windowMenus{QStringLiteral("Работа"), QStringLiteral("Справочники"),
                                  QStringLiteral("Импорт информации"), QStringLiteral("Администратор")};
    // Guards against an empty pass: with no enabled item found, the loops would check nothing and
    // still succeed.
    int items = 0;
    for (QAction* entry : main.menuBar()->actions()) {
        if (!entry->menu())
            continue;
        for (QAction* item : entry->menu()->actions()) {
            if (item->isSeparator() || !item->isEnabled())
                continue;
            ++items;
            // An item may open several windows one after another, each adding a record; no growth
            // by the end means it opened none.
            const int before = opened.size();
            QSet<QWidget*> seen;
            int ticks = 0;
            // The item runs a modal window in a loop of its own: it is looked at and closed from there.
            QTimer poll;
            // The timer has to run before trigger(), which does not return while a modal window is
            // up; its ticks are delivered by that window's own loop.
            poll.setInterval(10);
            connect(&poll, &QTimer::timeout, this, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                // A window met again has been told to hide but is still modal. The ticks are
                // counted for the item as a whole, so after 500 of them, about 5 seconds at 10 ms
                // each, the failure is noted and the window hidden again.
                if (seen.contains(modal)) {
                    if (++ticks > 500) {
                        failures << QStringLiteral("%1: %2 does not close")
                                        .arg(item->text(), modal->metaObject()->className());
                        modal->hide();
                    }
                    return;
                }
                seen.insert(modal);
                // Other modal widgets, such as a message box, are closed below without a record.
                if (auto* window = qobject_cast<TfmAbstr*>(modal)) {
                    QTest::keyClick(window, Qt::Key_F1);
                    HelpViewer* viewer = Help::viewer();
                    // The expected page is worked out while the window is alive. If F1 brought up
                    // no viewer, an empty address is stored, which fails the comparison later.
                    opened << Opened{item->text(), QString::fromLatin1(window->metaObject()->className()),
                                     HelpPages::forWindow(window),
                                     viewer ? viewer->browser()->source() : QUrl()};
                    // Removed before the window is hidden, so that the page read for the next
                    // window cannot be left over from this one.
                    delete viewer;
                }
                modal->hide(); // ends its loop
            });
            poll.start();
            item->trigger();
            poll.stop();
            delete Help::viewer(); // "Руководство пользователя" opens one of its own
            // Items of other menus may rightly open no window, so they are not held to this.
            if (windowMenus.contains(entry->text()) && opened.size() == before)
                failures << QStringLiteral("%1 → %2 opened no window").arg(entry->text(), item->text());
        }
    }
    QVERIFY(items > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // First the window must have a page other than the contents, then F1 must have shown that
    // page, then the page and its heading must exist.
    for (const Opened& o : opened) {
        const QString what = o.item + QStringLiteral(" → ") + o.windowClass;
        QVERIFY2(o.expected != HelpPages::contents(), qPrintable(what + QStringLiteral(" has no page")));
        QCOMPARE(o.shown, o.expected);
        const QString dead = deadEnd(o.expected);
        QVERIFY2(dead.isEmpty(), qPrintable(what + QStringLiteral(": ") + dead));
    }
}

void TestHelp::everyWindowOfTheTableHasItsPage() {
    for (const HelpPages::Entry& e : HelpPages::table()) {
        // This covers windows the main menu does not open directly, as it goes by the table and
        // builds no window.
        const QString dead = deadEnd(HelpPages::url(e.page));
        QVERIFY2(dead.isEmpty(),
                 qPrintable(QString::fromLatin1(e.windowClass) + QStringLiteral(": ") + dead));
    }
    QVERIFY(QFile::exists(ManualDocument::resourcePath(HelpPages::contents())));
}

void TestHelp::everyLinkAndPictureResolves() {
    const QList<QUrl> pages = manualPages();
    // Proves that the list is not empty and that its addresses are spelled as HelpPages spells
    // them; otherwise the loop below could pass without checking a page.
    QVERIFY(pages.contains(HelpPages::contents()));
    QStringList dead;
    for (const QUrl& page : pages) {
        QTextDocument document;
        QVERIFY(ManualDocument::load(page, document));
        for (const QString& link : ManualDocument::links(document)) {
            // On index.md, "calculation.md" becomes "qrc:/manual/calculation.md", while a bare
            // "#heading" stays on the page it is written on, so both kinds go through the same
            // check.
            const QUrl target = page.resolved(QUrl(link));
            if (const QString why = deadEnd(target); !why.isEmpty())
                dead << page.fileName() + QStringLiteral(": link ") + link + QStringLiteral(" — ") + why;
        }
        for (const QString& picture : ManualDocument::images(document)) {
            const QUrl target = page.resolved(QUrl(picture));
            // The image is null both when the file is missing and when it cannot be decoded, so a
            // damaged picture is listed too.
            if (target.scheme() != QLatin1String("qrc") ||
                QImage(ManualDocument::resourcePath(target)).isNull())
                dead << page.fileName() + QStringLiteral(": picture ") + picture;
        }
    }
    QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QLatin1Char('\n'))));
}

// From the contents every page is reached through links, and every picture of the manual is on a page:
// nothing in the program that the user cannot find.
void TestHelp::everyPageAndPictureIsReachable() {
    // A breadth-first walk. Paths are kept rather than whole addresses, so links to different
    // headings of one page count as that one page.
    QSet<QString> reached{HelpPages::contents().path()};
    QSet<QString> pictures;
    QList<QUrl> queue{HelpPages::contents()};
    while (!queue.isEmpty()) {
        const QUrl page = queue.takeFirst();
        QTextDocument document;
        QVERIFY(ManualDocument::load(page, document));
        for (const QString& picture : ManualDocument::images(document))
            pictures.insert(page.resolved(QUrl(picture)).path());
        for (const QString& link : ManualDocument::links(document)) {
            const QUrl target = page.resolved(QUrl(link)).adjusted(QUrl::RemoveFragment);
            // A page is marked when it is queued, not when it is read, so it is loaded once and
            // pages linking to each other do not loop for ever. Links to missing files are passed
            // over here; everyLinkAndPictureResolves() reports them.
            if (!reached.contains(target.path()) && QFile::exists(ManualDocument::resourcePath(target))) {
                reached.insert(target.path());
                queue << target;
            }
        }
    }
    for (const QUrl& page : manualPages())
        QVERIFY2(reached.contains(page.path()),
                 qPrintable(page.path() + QStringLiteral(" is reached by no link")));
    QDirIterator it(QStringLiteral(":/manual/images"), QDir::Files);
    while (it.hasNext()) {
        // Drops the leading colon: ":/manual/images/a.png" becomes "/manual/images/a.png", which
        // is what path() gives for a "qrc:" address.
        const QString path = it.next().mid(1);
        QVERIFY2(pictures.contains(path), qPrintable(path + QStringLiteral(" is on no page")));
    }
}

void TestHelp::headingsAreNamedAsGitHubNamesThem_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("slug");
    QTest::newRow("words") << "Журнал расчетов"
                           << "журнал-расчетов";
    // The quotes and the colon vanish, letters go to lower case and the blank becomes a hyphen.
    QTest::newRow("quotes and colon") << "«УТВЕРЖДАЮ»: должность"
                                      << "утверждаю-должность";
    // The dash is dropped but each of the two blanks around it turns into a hyphen, so two hyphens
    // stand together; runs of them must not be merged.
    QTest::newRow("a dash between blanks") << "Расчет — запуск"
                                           << "расчет--запуск";
    QTest::newRow("digits, brackets, latin") << "Код 100 (часы) Kотр"
                                             << "код-100-часы-kотр";
    QTest::newRow("hyphen and underscore kept") << "kovctl upgrade-db NNN_имя"
                                                << "kovctl-upgrade-db-nnn_имя";
    // The letter is lowered and kept, not replaced by "е".
    QTest::newRow("ё") << "Ёмкость"
                       << "ёмкость";
}

void TestHelp::headingsAreNamedAsGitHubNamesThem() {
    QFETCH(QString, heading);
    QFETCH(QString, slug);
    QCOMPARE(ManualDocument::slug(heading), slug);
}

void TestHelp::repeatedHeadingsGetNumbers() {
    QTextDocument document;
    // Three headings of one text on two levels: the numbers run over the whole page whatever the
    // level, the first staying bare and the next ones taking -1 and -2.
    document.setMarkdown(QStringLiteral("# Услуги\n\nтекст\n\n## Услуги\n\n## Услуги\n\nтекст\n"));
    ManualDocument::addHeadingAnchors(document);
    ManualDocument::addHeadingAnchors(document); // a page shown again keeps its names
    QCOMPARE(ManualDocument::anchors(document), (QStringList{"услуги", "услуги-1", "услуги-2"}));
}

void TestHelp::viewerGoesBackForwardAndToTheContents() {
    HelpViewer* viewer = Help::showContents(nullptr);
    QTextBrowser* browser = viewer->browser();
    QCOMPARE(browser->source(), HelpPages::contents());
    // The first page shown must leave nothing behind it in the history, or Back would lead to an
    // empty page.
    QVERIFY(!viewer->backAction()->isEnabled());

    // A link of the contents, as a click follows it.
    const QUrl calculation = HelpPages::contents().resolved(QUrl(QStringLiteral("calculation.md")));
    browser->setSource(calculation);
    QCOMPARE(browser->source(), calculation);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Журнал расчетов")));
    QVERIFY(viewer->backAction()->isEnabled());

    viewer->backAction()->trigger();
    QCOMPARE(browser->source(), HelpPages::contents());
    QVERIFY(viewer->forwardAction()->isEnabled());
    viewer->forwardAction()->trigger();
    QCOMPARE(browser->source(), calculation);

    viewer->contentsAction()->trigger();
    QCOMPARE(browser->source(), HelpPages::contents());
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Руководство пользователя KOV")));
}

void TestHelp::viewerFindsOnThePage() {
    HelpViewer* viewer = Help::show(nullptr, HelpPages::url(QStringLiteral("calculation.md")));
    // The label is fetched once and read after each search, so it has to be the same widget
    // throughout.
    const QLabel* notFound = viewer->searchOutcome();

    viewer->searchField()->setText(QStringLiteral("формирование данных"));
    QVERIFY(viewer->findNext());
    // Compared in lower case, since the page may have the phrase with a capital letter.
    QCOMPARE(viewer->browser()->textCursor().selectedText().toLower(), QStringLiteral("формирование данных"));
    // The cursor's position after a find is the end of the match and serves to tell one place from
    // another.
    const int first = viewer->browser()->textCursor().position();
    // Past the last place the search starts again from the top.
    int again = -1;
    // At most ten steps, so the page must hold no more than ten such places for the search to come
    // round. With a single place the first step already returns to it.
    for (int i = 0; i < 10 && again != first; ++i) {
        QVERIFY(viewer->findNext());
        again = viewer->browser()->textCursor().position();
    }
    QCOMPARE(again, first);
    QVERIFY(notFound->text().isEmpty());

    viewer->searchField()->setText(QStringLiteral("несуществующее слово"));
    QVERIFY(!viewer->findNext());
    QCOMPARE(notFound->text(), QStringLiteral("Не найдено"));
    QCOMPARE(viewer->browser()->textCursor().position(), first); // the last place found stays marked
}

void TestHelp::oneViewerGoesWithTheWindowAskedFrom() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmMain main;
    Help::showContents(&main);
    // A guarded pointer, which turns null when the viewer is deleted; a plain one would dangle at
    // the end of the test and could not be checked.
    const QPointer<HelpViewer> viewer = Help::viewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), &main);
    {
        // F1 in a window opened over the main window moves the same viewer there.
        Tfmrs1s journal(&main);
        journal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        QTest::keyClick(&journal, Qt::Key_F1);
        // The same object must have been given a new parent, not replaced by a second viewer.
        QCOMPARE(Help::viewer(), viewer.data());
        QCOMPARE(viewer->parentWidget(), &journal);
        QCOMPARE(viewer->browser()->source(),
                 HelpPages::url(QStringLiteral("calculation.md#журнал-расчетов")));
        // F1 inside the viewer keeps it where it is.
        QTest::keyClick(viewer->browser(), Qt::Key_F1);
        QCOMPARE(viewer->parentWidget(), &journal);
    }
    // It closes with its window.
    QVERIFY(!viewer);
    // Help must forget the viewer when its window destroys it, or cleanup() would delete it a
    // second time.
    QVERIFY(!Help::viewer());
}

// "Справка" → "Руководство пользователя" opens the contents, wherever the main window's F1 leads.
void TestHelp::manualItemOpensTheContents() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QAction* manual = main.item(QStringLiteral("Руководство пользователя"));
    QVERIFY(manual);
    QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1)); // shown beside it
    // Triggered as an action, not by the key: F1 in the main window leads to that window's own
    // page, as the rows of f1OpensTheWindowsPage() expect.
    manual->trigger();
    QVERIFY(Help::viewer());
    QCOMPARE(Help::viewer()->browser()->source(), HelpPages::contents());
}

// Creates a full QApplication, which the widgets here need, and runs the slots. The .moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
