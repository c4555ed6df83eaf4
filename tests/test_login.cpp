// Signing in: the lookup in the user table, the password rules, the hash upgrade of old clear-text rows,
// and what the window leaves in the session and the settings file.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/core/Connections.h"
#include "engine/core/Db.h"
#include "engine/core/IniFile.h"
#include "engine/core/PasswordHash.h"
#include "windows/core/Uenter.h"

#include <QLineEdit>
#include <QTest>

namespace {
// One text serves every kind of refusal the tests provoke, so an unknown user and a wrong password
// cannot be told apart from the message.
const QString WrongLogin = QStringLiteral("Неправильные имя пользователя или пароль!");
}

// Every test creates its SessionFixture before the first TfmEnter, because the window works on
// what the session provides: the connections, c_p and the settings file. The tests act through the
// window's fields and commands, then read the outcome from c_p, the settings file, the sprrfp
// table or the window itself.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void login_data();
    void login();
    void clearTextRowIsReplacedByHash();
    void lastUserFillsLoginAndFocusesPassword();
    void rejectedAttemptKeepsFieldsAndWritesNothing();
    void cancelLeavesResultFalse();
    void typedLettersBecomeCapitals();
};

void TestLogin::login_data() {
    QTest::addColumn<QString>("storedUser");
    QTest::addColumn<QVariant>("storedPass"); // null, clear text, or "hash:<password>"
    QTest::addColumn<int>("storedStatus");
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPass");
    QTest::addColumn<bool>("accepted");

    // The prefix is a marker for login(), which turns the rest into a real hash before the insert;
    // the marker itself never reaches the table.
    const QVariant hashOfSecret = QStringLiteral("hash:Secret1");
    QTest::newRow("hash, exact") << "IVANOV" << hashOfSecret << 1 << "IVANOV"
                                 << "Secret1" << true;
    QTest::newRow("hash, case differs") << "IVANOV" << hashOfSecret << 1 << "IVANOV"
                                        << "secret1" << false;
    QTest::newRow("hash, trailing blank") << "IVANOV" << hashOfSecret << 1 << "IVANOV"
                                          << "Secret1 " << false;
    // The stored name is in small letters and the typed one in capitals, so the row is refused
    // although the password fits: the lookup does not fold case.
    QTest::newRow("lower-case row never matches") << "ivanov" << hashOfSecret << 1 << "IVANOV"
                                                  << "Secret1" << false;
    QTest::newRow("unknown user") << "IVANOV" << hashOfSecret << 1 << "PETROV"
                                  << "Secret1" << false;
    // Status 7 differs from the other rows, so finding it in c_p afterwards shows that it was read
    // from this user's row.
    QTest::newRow("clear text, exact") << "PETROV" << QVariant(QStringLiteral("Пароль")) << 7 << "PETROV"
                                       << "Пароль" << true;
    QTest::newRow("clear text, case differs")
        << "PETROV" << QVariant(QStringLiteral("Пароль")) << 7 << "PETROV"
        << "пароль" << false;
    // A variant that has a type but no value is bound as SQL NULL. Status -3 shows that a negative
    // status is carried over unchanged.
    QTest::newRow("null password, empty typed")
        << "GUEST" << QVariant(QMetaType(QMetaType::QString)) << -3 << "GUEST"
        << "" << true;
    QTest::newRow("null password, something typed")
        << "GUEST" << QVariant(QMetaType(QMetaType::QString)) << 0 << "GUEST"
        << "x" << false;
    QTest::newRow("empty password") << "GUEST" << QVariant(QString()) << 2 << "GUEST"
                                    << "" << true;
    // 31 letters have to end in the ordinary refusal with its one error text; a database error
    // about the length would fail the comparison in login().
    QTest::newRow("name longer than the column")
        << "IVANOV" << hashOfSecret << 1 << QString(31, QLatin1Char('I')) << "Secret1" << false;
}

void TestLogin::login() {
    QFETCH(QString, storedUser);
    QFETCH(QVariant, storedPass);
    QFETCH(int, storedStatus);
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPass);
    QFETCH(bool, accepted);

    SessionFixture session;
    ScriptedMessages messages;
    QVariant pass = storedPass;
    // "hash:Secret1" loses its first five characters and "Secret1" is hashed. Clear text passes
    // through unchanged, and so does null, whose toString() is empty and has no prefix.
    if (pass.toString().startsWith(QLatin1String("hash:")))
        pass = PasswordHash::hash(pass.toString().mid(5));
    runQuery(Connections::connSYS(), QStringLiteral("insert into sprrfp (usr,pass,sts) values(:u,:p,:s)"),
             {{"u", storedUser}, {"p", pass}, {"s", storedStatus}});
    // None of the data rows uses this value. After a refusal it must still be there, and after a
    // sign-in it must have given way to the stored status.
    c_p->UserStatus = 12345;

    TfmEnter window;
    window.edLogin->setText(typedUser);
    window.edPass->setText(typedPass);
    // The command is triggered on a window that was never shown, so the check cannot depend on
    // focus or activation.
    window.trigger(CommonAction::Enter);

    QCOMPARE(window.loggedIn(), accepted);
    const QString lastUser = IniFile::read(c_p->IniFileName, c_p->IniSection, QStringLiteral("LastUser"));
    if (accepted) {
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(c_p->UserStatus, storedStatus);
        QCOMPARE(lastUser, typedUser);
    } else {
        // The whole list is compared, so a second error box for the same attempt would fail too.
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{WrongLogin});
        QCOMPARE(c_p->UserStatus, 12345);
        // The settings start without a remembered user, so an empty value here means the refused
        // name was not written.
        QCOMPARE(lastUser, QString());
    }
}

void TestLogin::clearTextRowIsReplacedByHash() {
    SessionFixture session;
    ScriptedMessages messages;
    QSqlDatabase sys = Connections::connSYS();
    runQuery(sys, QStringLiteral("insert into sprrfp (usr,pass,sts) values('OLD','qwerty',0)"));

    TfmEnter first;
    first.edLogin->setText(QStringLiteral("OLD"));
    first.edPass->setText(QStringLiteral("qwerty"));
    first.trigger(CommonAction::Enter);
    QVERIFY(first.loggedIn());

    // The row is read straight from the table, since a successful sign-in alone would not show
    // whether the clear text was replaced.
    const QString stored = scalar(sys, QStringLiteral("select pass from sprrfp where usr='OLD'")).toString();
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(!stored.contains(QLatin1String("qwerty")));

    // The same password still signs in against the hash, and only it.
    TfmEnter again;
    again.edLogin->setText(QStringLiteral("OLD"));
    again.edPass->setText(QStringLiteral("qwerty"));
    again.trigger(CommonAction::Enter);
    QVERIFY(again.loggedIn());
    // This attempt would succeed if the column were still compared as clear text once it holds a
    // hash.
    TfmEnter wrong;
    wrong.edLogin->setText(QStringLiteral("OLD"));
    wrong.edPass->setText(stored); // the hash itself is no password
    wrong.trigger(CommonAction::Enter);
    QVERIFY(!wrong.loggedIn());
}

void TestLogin::lastUserFillsLoginAndFocusesPassword() {
    SessionFixture session;
    IniFile::write(c_p->IniFileName, c_p->IniSection, QStringLiteral("LastUser"), QStringLiteral("SIDOROV"));
    // The same key in a foreign section is a decoy: a lookup that ignored the section could put
    // "OTHER" into the login field.
    IniFile::write(c_p->IniFileName, QStringLiteral("OTHER"), QStringLiteral("LastUser"),
                   QStringLiteral("OTHER"));
    TfmEnter window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Called directly so that the test does not wait for the window system to activate the window.
    // The window is shown and activated first because QApplication reports a focus widget only for
    // an active window.
    window.FormActivate();
    QCOMPARE(window.edLogin->text(), QStringLiteral("SIDOROV"));
    QCOMPARE(QApplication::focusWidget(), window.edPass);

    // With nobody remembered there is no name to keep, so the focus has to start in the login
    // field instead.
    IniFile::write(c_p->IniFileName, c_p->IniSection, QStringLiteral("LastUser"), QString());
    TfmEnter empty;
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    empty.activateWindow();
    empty.FormActivate();
    QCOMPARE(QApplication::focusWidget(), empty.edLogin);
}

void TestLogin::rejectedAttemptKeepsFieldsAndWritesNothing() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmEnter window;
    window.edLogin->setText(QStringLiteral("NOBODY"));
    window.edPass->setText(QStringLiteral("pw"));
    window.trigger(CommonAction::Enter);
    window.trigger(CommonAction::Enter); // every attempt repeats the lookup
    QCOMPARE(messages.texts(), (QStringList{WrongLogin, WrongLogin}));
    QCOMPARE(window.edLogin->text(), QStringLiteral("NOBODY"));
    QCOMPARE(window.edPass->text(), QStringLiteral("pw"));
    QCOMPARE(window.result(), 0); // still open
}

void TestLogin::cancelLeavesResultFalse() {
    SessionFixture session;
    TfmEnter window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Escape has to do both: close the window and leave the result false, so that a caller asking
    // loggedIn() does not go on.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.loggedIn());
    QVERIFY(!window.isVisible());
}

void TestLogin::typedLettersBecomeCapitals() {
    SessionFixture session;
    TfmEnter window;
    window.show();
    window.edLogin->setFocus();
    // Real key events are needed here; the other tests fill the fields with setText() and names
    // already in capitals.
    QTest::keyClicks(window.edLogin, QStringLiteral("ivaNov"));
    QCOMPARE(window.edLogin->text(), QStringLiteral("IVANOV"));
    // keyClicks() goes through Latin-1 characters, which have no "ё", so the letter travels as the
    // text of a key event. Its capital lies outside the continuous А to Я range in Unicode, so a
    // conversion by that range alone would miss it.
    QTest::sendKeyEvent(QTest::Click, window.edLogin, Qt::Key_unknown, QStringLiteral("ё"), Qt::NoModifier);
    QCOMPARE(window.edLogin->text(), QStringLiteral("IVANOVЁ"));
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
