// The main window: the menu in its order and captions, the Administrator rule, the skin chooser.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"
#include "support/SkinLook.h"

#include "engine/core/Db.h"
#include "engine/core/IniFile.h"
#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"
#include "engine/core/Ucompar.h"
#include "windows/admin/DatabaseService.h"
#include "windows/core/Udm.h"
#include "windows/core/Umain.h"
#include "windows/forms/Skins.h"
#include "windows/refbooks/Uspr01s.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

// Checks the main window from outside: it finds menu items by caption, triggers them and reads the
// result from widgets, recorded messages, the database or the ini file. Every test creates a
// SessionFixture before any window, because the windows and the checks share the globals dm and
// c_p. Tests that meet a message box also create a ScriptedMessages, which supplies queued answers
// and records what was shown. Qt Test runs the private slots in the order of declaration, and
// administratorRule once for each row of its _data slot.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuOrderAndCaptions();
    void windowMapNamesEveryMenuItem();
    void administratorRule_data();
    void administratorRule();
    void backupAndRestoreFromTheServiceMenu();
    void itemsWithoutWindowsAreOutOfUse();
    void escapeDoesNotEndTheProgram();
    void statusBarAndAboutNameVersionAndDatabase();
    void switchingUserTakesTheNewUsersSession();
    void skinChangesNowAndForLaterWindows();
};

void TestMainWindow::menuOrderAndCaptions() {
    SessionFixture session;
    TfmMain w;
    QCOMPARE(w.windowTitle(), QStringLiteral("KOV"));
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->text();
    // The lists are compared whole, so an added, missing, renamed or moved entry fails the test.
    QCOMPARE(bar, (QStringList{"Работа", "Справочники", "Импорт информации", "Сервис", "Администратор",
                               "Справка", "Выход"}));

    // Returns the captions of one menu, with each separator as "|" so that the grouping is
    // compared too. The index is a position in the bar and must belong to an entry that has a
    // menu: 6, "Выход", has none and would dereference null here.
    auto itemsOf = [&](int index) {
        QStringList items;
        for (QAction* a : w.menuBar()->actions()[index]->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return items;
    };
    // The space at the end of "Расчет " is part of the caption, and the comparison is exact.
    QCOMPARE(itemsOf(0),
             (QStringList{"Ввод отработанных часов", "Состав услуг", "Расчет ", "Журнал затрат"}));
    QCOMPARE(itemsOf(1), (QStringList{"Организации", "Сотрудники", "Услуги"}));
    QCOMPARE(itemsOf(2), (QStringList{"Первоначальный импорт данных по зарплате ",
                                      "Загрузка данных из зарплаты за месяц", "|", "Загрузка затрат"}));
    QCOMPARE(itemsOf(3), (QStringList{"Резервная копия", "Восстановление", "|", "Сменить пользователя", "|",
                                      "О программе"}));
    QCOMPARE(itemsOf(4), (QStringList{"Управление доступом", "Настройки отчетности", "Группы затрат",
                                      "Закрытые месяцы", "Журнал изменений"}));
    QCOMPARE(itemsOf(5), (QStringList{"Руководство пользователя"}));
    QCOMPARE(w.item(QStringLiteral("Руководство пользователя"))->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(!w.menuBar()->actions()[6]->menu()); // Exit is a command on the bar

    // "Тема" sits at the right end of the bar.
    auto* corner = qobject_cast<QMenuBar*>(w.menuBar()->cornerWidget(Qt::TopRightCorner));
    // The cast gives null when the corner is empty or holds another kind of widget. QVERIFY then
    // leaves the test before the pointer is used.
    QVERIFY(corner);
    QCOMPARE(corner->actions().size(), 1);
    QCOMPARE(corner->actions()[0]->text(), QStringLiteral("Тема"));
    QVERIFY(w.themeMenu->actions().size() >= 4); // the plain look and at least three skins
}

// docs/windows.md, the maintainer's map from a menu item to its window and engine modules, has a section
// for every menu and a row for every item of it.
void TestMainWindow::windowMapNamesEveryMenuItem() {
    SessionFixture session;
    TfmMain w;
    // KOV_SOURCE_DIR is a string macro joined to the literal after it, so the document is found
    // whatever the working directory is.
    QFile file(QStringLiteral(KOV_SOURCE_DIR "/docs/windows.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString map = QString::fromUtf8(file.readAll());
    const QStringList lines = map.split(QLatin1Char('\n'));
    int rows = 0;
    for (QAction* entry : w.menuBar()->actions()) {
        // A bar entry without a menu, such as "Выход", needs no section. Its caption in double
        // quotes anywhere in the document is enough.
        if (!entry->menu()) {
            QVERIFY2(map.contains(QLatin1Char('"') + entry->text() + QLatin1Char('"')),
                     qPrintable(entry->text()));
            continue;
        }
        const QString heading = QStringLiteral("## ") + entry->text();
        qsizetype section = -1;
        // The heading must match in full or go on with " (", so a longer heading that merely
        // starts with the same words is not taken. The loop stops at the first match, since
        // section is then no longer negative.
        for (qsizetype i = 0; i < lines.size() && section < 0; ++i)
            if (lines[i] == heading || lines[i].startsWith(heading + QStringLiteral(" (")))
                section = i;
        QVERIFY2(section >= 0, qPrintable(QStringLiteral("no section ## ") + entry->text()));
        for (QAction* item : entry->menu()->actions()) {
            if (item->isSeparator())
                continue;
            // A row of the menu's own section: from its heading to the next one.
            bool found = false;
            // A deeper heading such as "### " does not start with "## ", so it does not end the
            // section.
            for (qsizetype i = section + 1; i < lines.size() && !lines[i].startsWith(QLatin1String("## "));
                 ++i)
                found |= lines[i].startsWith(QStringLiteral("| ") + item->text().trimmed());
            QVERIFY2(found, qPrintable(entry->text() + QStringLiteral(" → ") + item->text()));
            ++rows;
        }
    }
    // Without this the test would pass with nothing checked if the menus were empty.
    QVERIFY(rows > 0);
}

// Only status 0 is the administrator. The row with 1 guards against reading any non-zero status as
// true, and the row with -1 against a test such as "status <= 0".
void TestMainWindow::administratorRule_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("available");
    QTest::newRow("status 0") << 0 << true;
    QTest::newRow("status 1") << 1 << false;
    QTest::newRow("negative status") << -1 << false;
    QTest::newRow("large status") << 100500 << false;
}

void TestMainWindow::administratorRule() {
    QFETCH(int, status);
    QFETCH(bool, available);
    SessionFixture session(status);
    TfmMain w;
    QCOMPARE(w.miAdmin->menuAction()->isEnabled(), available);
    // For other users the menu is greyed out, not hidden, so the bar looks the same to everyone.
    QVERIFY(w.miAdmin->menuAction()->isVisible());
    // Backup and restore are the administrator's too.
    for (const char* caption : {"Резервная копия", "Восстановление"}) {
        QCOMPARE(w.item(QString::fromUtf8(caption))->isEnabled(), available);
        QVERIFY(w.item(QString::fromUtf8(caption))->isVisible());
    }
    QVERIFY(w.item(QStringLiteral("О программе"))->isEnabled()); // for everyone
}

// What the two items run once their files are chosen: a backup, and its restore into a new file only.
void TestMainWindow::backupAndRestoreFromTheServiceMenu() {
    SessionFixture session;
    ScriptedMessages messages;
    // This row is the marker looked for in the restored file, which shows that data came across
    // and not just an empty database.
    execOrFail(session.conn(), QStringLiteral("insert into sprorg (korg, nm) values (7, 'Филиал')"));
    const QString backup = QDir(session.database.folder()).filePath(QStringLiteral("copy.fbk"));
    QVERIFY(RunBackup(dm->config(), backup));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Резервная копия записана в ") + backup});

    messages.clear();
    const QString target = QDir(session.database.folder()).filePath(QStringLiteral("restored.fdb"));
    QVERIFY(RunRestore(dm->config(), backup, target));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].kind, ScriptedMessages::Kind::Information);
    QVERIFY2(messages.shown[0].text.contains(target), qPrintable(messages.shown[0].text));
    // A copy of the running configuration with only the database changed, so dm keeps its own
    // settings.
    ConnectionConfig restored = dm->config();
    restored.overrideDatabase(target);
    {
        // The inner block ends the life of the QSqlDatabase handle before closeConnection. Qt
        // expects no copy of a connection to be alive when it is removed.
        const QSqlDatabase db = openConnection(restored, QLatin1String(ConnectionConfig::UserAccount),
                                               QStringLiteral("restored"));
        QCOMPARE(scalar(db, QStringLiteral("select nm from sprorg where korg = 7")).toString(),
                 QStringLiteral("Филиал"));
    }
    closeConnection(QStringLiteral("restored"));

    // The menu never replaces a database: the same target again is refused, the file left as it is.
    messages.clear();
    // Taken after the check connection is closed, so that connection cannot change the time
    // between the two readings.
    const QDateTime written = QFileInfo(target).lastModified();
    QVERIFY(!RunRestore(dm->config(), backup, target));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QVERIFY2(messages.shown[0].text.contains(QStringLiteral("уже существует")),
             qPrintable(messages.shown[0].text));
    QCOMPARE(QFileInfo(target).lastModified(), written);
}

void TestMainWindow::itemsWithoutWindowsAreOutOfUse() {
    SessionFixture session;
    TfmMain w;
    // The trailing space belongs to the caption here as well.
    QVERIFY(!w.item(QStringLiteral("Первоначальный импорт данных по зарплате "))->isEnabled());
    QVERIFY(w.item(QStringLiteral("Первоначальный импорт данных по зарплате "))->isVisible());
    for (const char* caption : {"Организации", "Услуги", "Выход"})
        QVERIFY2(w.item(QString::fromUtf8(caption))->isEnabled(), caption);
}

void TestMainWindow::escapeDoesNotEndTheProgram() {
    SessionFixture session;
    TfmMain w;
    w.show();
    // The window has to be on screen before the key is sent, otherwise the visibility check after
    // Escape would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // "Выход" asks first: No keeps the program open.
    ScriptedMessages messages;
    // The answer is queued before the trigger, because trigger() runs the handler at once and the
    // question is asked inside that call.
    messages.answers.enqueue(TMessages::Answer::No);
    w.item(QStringLiteral("Выход"))->trigger();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{"Завершить работу с программой?"});
    QVERIFY(w.isVisible());
    messages.answers.enqueue(TMessages::Answer::Yes);
    w.item(QStringLiteral("Выход"))->trigger();
    QVERIFY(!w.isVisible());
}

// The status bar and "О программе" name the version and the database in use.
void TestMainWindow::statusBarAndAboutNameVersionAndDatabase() {
    SessionFixture session;
    // Set before the window is built, so the status bar can show it from the start.
    c_p->UserName = QStringLiteral("ECONOM");
    TfmMain w;
    QStringList shown;
    for (const QLabel* label : w.statusBar()->findChildren<QLabel*>())
        shown << label->text();
    const QString database = dm->config().displayName();
    QVERIFY(!database.isEmpty());
    // Comparing the whole list fixes the order of the three labels as well as their texts.
    QCOMPARE(shown, (QStringList{"Пользователь: ECONOM", "База данных: " + database,
                                 "Версия " + ProgramVersion::text()}));
    QVERIFY(!ProgramVersion::text().isEmpty());
    ScriptedMessages messages;
    w.item(QStringLiteral("О программе"))->trigger();
    const QStringList about = messages.texts();
    QCOMPARE(about.size(), 1);
    QVERIFY(about[0].contains(QStringLiteral("Версия ") + ProgramVersion::text()));
    QVERIFY(about[0].contains(QStringLiteral("версия базы данных %1").arg(SchemaVersion::programVersion())));
    QVERIFY(about[0].endsWith(QStringLiteral("База данных: ") + database));
}

// "Сменить пользователя" signs another user in: the administrator's items, the status bar and the name
// the connections log changes under are theirs; a cancelled sign-in changes nothing.
void TestMainWindow::switchingUserTakesTheNewUsersSession() {
    SessionFixture session;
    c_p->UserName = QStringLiteral("ADMIN");
    dm->identifySession();
    TfmMain w;
    // Searches the labels anew on each call, so it sees the current text after a switch. With no
    // such label it returns an empty string, which fails the comparison.
    const auto userLabel = [&w] {
        for (const QLabel* label : w.statusBar()->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Пользователь")))
                return label->text();
        return QString();
    };
    // In Firebird a USER_SESSION variable belongs to one connection, so each connection has to be
    // asked for itself. The table rdb$database has a single row, which makes the query return one
    // value.
    const auto loggedAs = [](const QSqlDatabase& db) {
        return scalar(db,
                      QStringLiteral("select rdb$get_context('USER_SESSION','KOV_USER') from rdb$database"))
            .toString();
    };
    QVERIFY(w.miAdmin->menuAction()->isEnabled());

    int signIns = 0;
    // Replaces the sign-in step of the window. The counter proves that the menu item reached it;
    // without it, an item that did nothing would pass the unchanged checks below.
    w.signIn = [&signIns] {
        ++signIns;
        return false; // the sign-in window cancelled
    };
    w.item(QStringLiteral("Сменить пользователя"))->trigger();
    QCOMPARE(signIns, 1);
    QCOMPARE(userLabel(), QStringLiteral("Пользователь: ADMIN"));
    QVERIFY(w.miAdmin->menuAction()->isEnabled());

    // A successful sign-in writes the new user into c_p before it returns true. Status 1 is not
    // the administrator, so the items enabled for ADMIN must now be disabled.
    w.signIn = [] {
        c_p->UserName = QStringLiteral("ECONOM");
        c_p->UserStatus = 1;
        return true;
    };
    w.item(QStringLiteral("Сменить пользователя"))->trigger();
    QCOMPARE(userLabel(), QStringLiteral("Пользователь: ECONOM"));
    QVERIFY(!w.miAdmin->menuAction()->isEnabled());
    for (const char* caption : {"Резервная копия", "Восстановление"})
        QVERIFY(!w.item(QString::fromUtf8(caption))->isEnabled());
    // Both connections are checked, since renaming the user on one would leave changes made
    // through the other under ADMIN.
    QCOMPARE(loggedAs(dm->conn()), QStringLiteral("ECONOM"));
    QCOMPARE(loggedAs(dm->connSYS()), QStringLiteral("ECONOM"));
}

void TestMainWindow::skinChangesNowAndForLaterWindows() {
    SessionFixture session;
    TfmMain w;
    QAction* dark = nullptr;
    // The skin is found by the name stored in the action's data, so the test does not depend on
    // its caption.
    for (QAction* a : w.themeMenu->actions())
        if (a->data().toString() == QLatin1String("Dark"))
            dark = a;
    QVERIFY(dark);
    dark->trigger();
    QCOMPARE(c_p->SkinName, QStringLiteral("Dark"));
    // An empty result means that the palette has the expected look; otherwise the text of the
    // mismatch appears in the failure.
    QCOMPARE(skinLookMismatch(w.palette(), true), QString());
    // Built after the change, to show that the skin also reaches windows that did not exist when
    // it was chosen.
    TfmSpr01s later;
    QCOMPARE(skinLookMismatch(later.palette(), true), QString());

    // The path and the section are copied now because both are needed after dm is deleted.
    const QString ini = session.iniFile();
    const QString section = c_p->IniSection;
    delete dm; // the exit writes the skin
    dm = nullptr;
    QCOMPARE(IniFile::read(ini, section, QStringLiteral("SkinName")), QStringLiteral("Dark"));
    // A second start on the same ini file and section, with a sign-in that succeeds at once. The
    // name found in c_p after DataModuleCreate shows that the saved skin is read back.
    dm = new Tdm({QFileInfo(ini).absolutePath() + QStringLiteral("/kov"), section}, [] { return true; });
    QVERIFY(dm->DataModuleCreate());
    QCOMPARE(c_p->SkinName, QStringLiteral("Dark"));
    dm->ApplySkin(QString());
}

// Supplies a main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
