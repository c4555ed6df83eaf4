// What every window gets from the base: the common actions with their captions, images and keys, the
// session skin, and the placement remembered in "Settings.ini".
#include "support/ScriptedMessages.h"
#include "support/SkinLook.h"

#include "engine/core/IniFile.h"
#include "engine/core/Ucompar.h"
#include "windows/core/KovApplication.h"
#include "windows/forms/CommonActions.h"
#include "windows/forms/DateField.h"
#include "windows/forms/DesktopOpen.h"
#include "windows/forms/FileDialogs.h"
#include "windows/forms/GeometryStore.h"
#include "windows/forms/Icons.h"
#include "windows/forms/Skins.h"
#include "windows/forms/Uabstr.h"
#include "windows/forms/Uabstrspr.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The bare window most tests build. The placement tests look up its entry in the settings file
// under the class name, so renaming the class means changing those lookups too. The
// using-declaration lets tests call setHandler from outside the class.
class PlainWindow : public TfmAbstr {
    Q_OBJECT
public:
    using TfmAbstr::setHandler;
    // The placement tests use widths other than 400 (640, 450, 410, 420), so a restored size
    // cannot be mistaken for this designed one.
    PlainWindow() { setDesignedSize(400, 300); }
};

// A second window class, needed so that two entries can exist side by side in the settings file;
// windowsKeepSeparateEntries finds this one under "OtherWindow".
class OtherWindow : public TfmAbstr {
    Q_OBJECT
public:
    OtherWindow() { setDesignedSize(500, 200); }
};

// A list window reduced to what the tool bar tests need. withdraw is made callable from outside
// here as well as setHandler.
class EmptyList : public TfmAbstrSpr {
    Q_OBJECT
public:
    using TfmAbstr::setHandler;
    using TfmAbstr::withdraw;

protected:
    // Left empty because these tests look only at the tool bar and the actions, not at any list
    // contents.
    void fillParams(TListParams&) const override {}
};
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init and cleanup run around every row, not just once per slot.
class TestFramework : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The session that c_p points to during a test. Being a member, it outlives the windows a test
    // creates on its stack; tests change its fields directly, before the code that reads them
    // runs.
    TSessionParams session_;

private slots:
    void init();
    void cleanup();
    void actionTable_data();
    void actionTable();
    void actionWithoutHandlerIsDisabled();
    void keysWorkAnywhereInTheWindow_data();
    void keysWorkAnywhereInTheWindow();
    void listToolbarOrder();
    void withdrawnActionsAreNotOffered_data();
    void withdrawnActionsAreNotOffered();
    void desktopOpenerFailureIsReported_data();
    void desktopOpenerFailureIsReported();
    void geometryRestored();
    void maximizedReopensMaximized();
    void windowsKeepSeparateEntries();
    void positionOffAllScreensKeepsDesignedPlace();
    void windowTakesSessionSkin_data();
    void windowTakesSessionSkin();
    void unknownSkinGivesPlainLook_data();
    void unknownSkinGivesPlainLook();
    void disabledMenuItemLooksDisabled_data();
    void disabledMenuItemLooksDisabled();
    void fileDialogFolderPerWorkstation();
    void fileDialogSpeaksRussian();
    void emptyDateFieldShowsNothing_data();
    void emptyDateFieldShowsNothing();
};

// Gives every row a fresh start: a skin or section set by an earlier row is reset, and the
// remembered placement is deleted so that the first window of a test opens without one. The
// temporary folder itself lasts as long as the test object.
void TestFramework::init() {
    session_ = TSessionParams{};
    session_.IniFileName = dir_.filePath(QStringLiteral("kov.ini"));
    c_p = &session_;
    QFile::remove(GeometryStore::fileName());
}

// Runs after the test function has returned, so the windows it held as locals are already
// destroyed when the session pointer is cleared.
void TestFramework::cleanup() {
    c_p = nullptr;
}

// One row per common action, named after the action's object name. An empty key list means the
// action can be run only by triggering it, and actionTable's key loop then has nothing to press.
void TestFramework::actionTable_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("image");
    QTest::addColumn<QList<QKeySequence>>("keys");
    auto row = [](CommonAction a, const char* name, const char* caption, const char* hint, int image,
                  QList<QKeySequence> keys) {
        // Values must be streamed in the order and with the exact types of the columns above,
        // which is why the enum goes in as an int. Captions are Cyrillic and need fromUtf8; object
        // names are plain ASCII.
        QTest::newRow(name) << int(a) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                            << QString::fromUtf8(hint) << image << keys;
    };
    // Enter is the main keyboard's key and the keypad's.
    row(CommonAction::Enter, "acEnter", "Продолжить", "Продолжить", 3,
        {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    row(CommonAction::Cancel, "acCancel", "Отмена", "Отмена", 4, {QKeySequence(Qt::Key_Escape)});
    row(CommonAction::Add, "acAdd", "Добавить", "Добавить", 0, {QKeySequence(Qt::Key_F7)});
    row(CommonAction::Edit, "acEdit", "Редактировать", "Редактировать", 1, {QKeySequence(Qt::Key_F4)});
    row(CommonAction::Del, "acDel", "Удалить", "Удалить", 2, {QKeySequence(Qt::Key_F8)});
    row(CommonAction::Save, "acSave", "Сохранить", "Сохранить", 5, {QKeySequence(QStringLiteral("Ctrl+S"))});
    // The one row whose hint is empty although it has a caption, so the status tip must not simply
    // be filled from the caption.
    row(CommonAction::Print, "acPrint", "Печать", "", 6, {QKeySequence(QStringLiteral("Ctrl+P"))});
    row(CommonAction::Import, "acImport", "Импорт", "Импорт", 9, {});
    row(CommonAction::Export, "acExport", "Экспорт", "Экспорт", 8, {});
    row(CommonAction::Designer, "acDesigner", "Редактор отчета", "Редактор отчета", 10, {});
    row(CommonAction::CreateNorm, "acCreateNorm", "Создать расчет по нормативным затратам",
        "Создать расчет по нормативным затратам", 11, {});
}

// Each action shows its caption, hint and image, and each of its keys, pressed in the window, runs its
// handler and no other action's.
void TestFramework::actionTable() {
    QFETCH(int, which);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, image);
    QFETCH(QList<QKeySequence>, keys);
    PlainWindow w;
    QAction* a = w.action(CommonAction(which));
    QVERIFY(a);
    QCOMPARE(a->objectName(), name);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->statusTip(), hint);
    // The images of both lists: the action shows the one at its index.
    for (int size : {24, 16}) {
        // The null check comes first because two null images compare equal, which would let a
        // missing icon pass the comparison below.
        const QImage shown = a->icon().pixmap(size, size).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, commonIcon(image).pixmap(size, size).toImage());
    }

    // Every action gets a handler that records its own name, so a key bound to the wrong action,
    // or to two, shows up in the list. The name is captured by value because the loop variable is
    // gone by the time the handler runs.
    QStringList ran;
    for (const CommonActionInfo& info : commonActions())
        w.setHandler(info.action, [&ran, n = QString::fromLatin1(info.objectName)] { ran << n; });
    w.show();
    // Key presses reach shortcuts only in a window that is really on screen, so the test waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QKeySequence& key : keys) {
        // Cleared before each key so that each is checked alone: for acEnter, Return must give
        // exactly one run, and then keypad Enter exactly one more.
        ran.clear();
        QTest::keySequence(&w, key);
        QCOMPARE(ran, QStringList{name});
    }
    // Without a key the action runs from its button or menu entry.
    ran.clear();
    a->trigger();
    QCOMPARE(ran, QStringList{name});
}

// An action is usable only once it has a handler. All start disabled; giving Save a handler
// enables Save and leaves Print as it was.
void TestFramework::actionWithoutHandlerIsDisabled() {
    PlainWindow w;
    QStringList names;
    for (QAction* a : w.actions()) {
        names << a->objectName();
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    }
    // Sorted so that the comparison checks which actions exist, not the order in which the window
    // holds them. A new common action must be added to the list below at its sorted place.
    names.sort();
    QCOMPARE(names, (QStringList{"acAdd", "acCancel", "acCreateNorm", "acDel", "acDesigner", "acEdit",
                                 "acEnter", "acExport", "acImport", "acPrint", "acSave"}));
    int saves = 0, prints = 0;
    w.setHandler(CommonAction::Save, [&] { ++saves; });
    // Listening to the signal directly is not the same as setting a handler: Print stays disabled,
    // and the count shows that triggering it emits nothing.
    connect(w.action(CommonAction::Print), &QAction::triggered, [&] { ++prints; });
    QVERIFY(w.action(CommonAction::Save)->isEnabled());
    QVERIFY(!w.action(CommonAction::Print)->isEnabled());
    w.trigger(CommonAction::Save);
    w.trigger(CommonAction::Print); // no handler: nothing happens
    QCOMPARE(saves, 1);
    QCOMPARE(prints, 0);
}

// Key and modifiers are separate columns because the press is sent to a particular field with
// keyClick, not as a key sequence to the window.
void TestFramework::keysWorkAnywhereInTheWindow_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("acPrint, Ctrl+P") << int(CommonAction::Print) << int(Qt::Key_P)
                                     << int(Qt::ControlModifier);
    QTest::newRow("acSave, Ctrl+S") << int(CommonAction::Save) << int(Qt::Key_S) << int(Qt::ControlModifier);
    QTest::newRow("acAdd, F7") << int(CommonAction::Add) << int(Qt::Key_F7) << int(Qt::NoModifier);
    QTest::newRow("acEdit, F4") << int(CommonAction::Edit) << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("acDel, F8") << int(CommonAction::Del) << int(Qt::Key_F8) << int(Qt::NoModifier);
    QTest::newRow("acEnter, Enter") << int(CommonAction::Enter) << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad's key is a different key code from Return and carries its own modifier, so it
    // needs a row of its own.
    QTest::newRow("acEnter, keypad Enter")
        << int(CommonAction::Enter) << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("acCancel, Esc") << int(CommonAction::Cancel) << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

// No tool bar shows the actions here, and the focus is in a field nested inside the window.
void TestFramework::keysWorkAnywhereInTheWindow() {
    QFETCH(int, which);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const CommonAction action = CommonAction(which);
    // Each row runs twice, on a new window each time: once with a handler and once without.
    for (bool handled : {true, false}) {
        PlainWindow w;
        // The field sits two levels down, inside a plain widget, so the key has to work for the
        // whole window and not just for its direct children.
        auto* box = new QWidget(&w);
        auto* edit = new QLineEdit(box);
        int handlerRuns = 0, triggered = 0;
        if (handled)
            w.setHandler(action, [&] { ++handlerRuns; });
        // Counted apart from the handler: without a handler the action must not fire at all,
        // rather than fire with nobody listening.
        connect(w.action(action), &QAction::triggered, [&] { ++triggered; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // The press goes to the field that has the focus. A line edit has its own use for some
        // keys, Return among them, and the window's action must still get its key.
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(handlerRuns, handled ? 1 : 0);
        QCOMPARE(triggered, handled ? 1 : 0); // without a handler the key does nothing
        QVERIFY(w.isVisible());               // not even Esc closes the window
    }
}

// Writes the tool bar out as a list of names with "|" for a separator, so order and grouping are
// compared in one step.
void TestFramework::listToolbarOrder() {
    EmptyList w;
    QToolBar* bar = w.findChild<QToolBar*>();
    QVERIFY(bar);
    QStringList order;
    for (QAction* a : bar->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    // No list prints: Print is not offered.
    QCOMPARE(order, (QStringList{"acAdd", "acEdit", "acDel", "|", "acEnter"}));
}

// The offered column uses the same notation as listToolbarOrder, where the full bar reads acAdd,
// acEdit, acDel, "|", acEnter.
void TestFramework::withdrawnActionsAreNotOffered_data() {
    QTest::addColumn<QList<int>>("withdrawn");
    QTest::addColumn<QStringList>("offered");
    // Turns the actions into ints to fit the column type; the test turns them back.
    const auto row = [](const char* name, QList<CommonAction> actions, QStringList offered) {
        QList<int> withdrawn;
        for (CommonAction a : actions)
            withdrawn << int(a);
        QTest::newRow(name) << withdrawn << offered;
    };
    // With the first three gone the separator would stand at the front of the bar, so it must go
    // as well.
    row("a whole group, the separator with it", {CommonAction::Add, CommonAction::Edit, CommonAction::Del},
        {"acEnter"});
    // Here the separator would be left at the end, with nothing after it.
    row("the last group", {CommonAction::Enter}, {"acAdd", "acEdit", "acDel"});
    // Both groups still have a member, so the separator between them stays.
    row("one of a group", {CommonAction::Edit}, {"acAdd", "acDel", "|", "acEnter"});
    row("everything", {CommonAction::Add, CommonAction::Edit, CommonAction::Del, CommonAction::Enter}, {});
}

// A withdrawn action leaves the tool bar without leaving a separator alone, stays out of use whatever
// handler it is given, and its key does nothing.
void TestFramework::withdrawnActionsAreNotOffered() {
    QFETCH(QList<int>, withdrawn);
    QFETCH(QStringList, offered);
    EmptyList w;
    QList<CommonAction> actions;
    for (int a : withdrawn)
        actions << CommonAction(a);
    w.withdraw(actions);
    QStringList order;
    for (QAction* a : w.findChild<QToolBar*>()->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QCOMPARE(order, offered);

    int triggered = 0;
    // Setting a handler normally enables an action, as actionWithoutHandlerIsDisabled shows. Here
    // it comes after the withdrawal and must not bring the action back.
    for (CommonAction a : actions) {
        w.setHandler(a, [&triggered] { ++triggered; });
        QVERIFY(!w.action(a)->isEnabled());
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The keys are read from the actions themselves, so this test does not repeat the key table.
    // The handlers set above would count any press that got through.
    for (CommonAction a : actions)
        for (const QKeySequence& key : w.action(a)->shortcuts())
            QTest::keySequence(&w, key);
    QCOMPARE(triggered, 0);
}

// Opening a report: the desktop's opener gets the file, and its failure (no program for the file's type)
// is reported; a program that starts is not.
void TestFramework::desktopOpenerFailureIsReported_data() {
    // The exit code that the substitute opener script ends with. Zero means no report; two
    // different nonzero codes must both lead to one.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("reported");
    QTest::newRow("program started") << 0 << false;
    QTest::newRow("no program for the type") << 3 << true;
    QTest::newRow("program would not start") << 4 << true;
}

void TestFramework::desktopOpenerFailureIsReported() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A small script named xdg-open is put first on the PATH in place of the desktop's own. It
    // records the argument it was given and ends with the row's exit code, so nothing is really
    // opened.
    QFETCH(int, exitCode);
    QFETCH(bool, reported);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    // Serves as both signal and record: once this file exists the script has run, and its content
    // is the path that was passed.
    const QString called = bin.filePath(QStringLiteral("called"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The file it was given, written in one step.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\nexit %2\n")
                     .arg(called)
                     .arg(exitCode)
                     .toUtf8());
    // Closing writes out the buffered text and must come before the script is run: Linux refuses
    // to execute a file that is still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old PATH, not instead of it, because the script itself still needs to
    // find mv.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

    // A name with Cyrillic letters and a space: the script records only its first argument, so a
    // path split at the space or wrongly encoded would fail the comparison.
    const QString report = bin.filePath(QStringLiteral("Отчет 1.xlsx"));
    int failures = 0;
    openWithDesktop(report, [&failures] { ++failures; });
    // Put back before the first check that follows, since a failing check returns from the
    // function at once and would leave the changed PATH to later tests.
    qputenv("PATH", path);
    // The opener runs as a separate process, so the test polls for its file rather than expecting
    // it straight away.
    QTRY_VERIFY(QFile::exists(called));
    QFile got(called);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(got.readAll()), report);
    if (reported) {
        QTRY_COMPARE(failures, 1);
    } else {
        // Polling cannot prove that something does not happen: a check for zero failures would
        // pass immediately, before a late report could arrive. Hence a fixed wait.
        QTest::qWait(300); // the opener has ended by now; its status has come in
        QCOMPARE(failures, 0);
    }
#else
    QSKIP("the desktop's opener is watched on Linux only");
#endif
}

// Checks both halves: what a closed window leaves in the settings file, and that a second window
// of the same class opens from it.
void TestFramework::geometryRestored() {
    {
        PlainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Moved only after the window is on screen, so that its first placement cannot override
        // these values.
        w.move(123, 77);
        w.resize(640, 480);
    }
    // Read after the inner block has ended, when the window has been destroyed and its placement
    // written.
    const IniFile::Document ini = IniFile::Document::load(GeometryStore::fileName());
    QCOMPARE(ini.value(QStringLiteral("PlainWindow"), QStringLiteral("Width")).toInt(), 640);
    QCOMPARE(ini.value(QStringLiteral("PlainWindow"), QStringLiteral("Height")).toInt(), 480);
    QCOMPARE(ini.value(QStringLiteral("PlainWindow"), QStringLiteral("WindowState")).toInt(), 0);

    PlainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), QSize(640, 480));
    QCOMPARE(again.pos(), QPoint(123, 77));
}

void TestFramework::maximizedReopensMaximized() {
    {
        PlainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Set before maximizing, because this is the size the window must return to. Had the
        // maximized size been saved in its place, the last check would fail.
        w.resize(450, 350);
        w.showMaximized();
        // Maximizing may be carried out by the window system after the call returns, so the state
        // is polled, here and for the second window.
        QTRY_VERIFY(w.isMaximized());
    }
    PlainWindow again;
    again.show();
    QTRY_VERIFY(again.isMaximized());
    again.showNormal();
    QTRY_COMPARE(again.size(), QSize(450, 350)); // the size it returns to was kept
}

// Two windows open together and closed one after the other must each write their own section
// without dropping the other's.
void TestFramework::windowsKeepSeparateEntries() {
    {
        PlainWindow a;
        a.show();
        a.resize(410, 310);
        OtherWindow b;
        b.show();
        b.resize(520, 220);
    }
    const IniFile::Document ini = IniFile::Document::load(GeometryStore::fileName());
    QCOMPARE(ini.value(QStringLiteral("PlainWindow"), QStringLiteral("Width")).toInt(), 410);
    QCOMPARE(ini.value(QStringLiteral("OtherWindow"), QStringLiteral("Width")).toInt(), 520);
    {
        // Only PlainWindow is opened again, so its width goes from 410 to 600 while OtherWindow's
        // 520 must survive the rewriting of the file.
        PlainWindow a; // changing one leaves the other alone
        a.show();
        a.resize(600, 300);
    }
    const IniFile::Document after = IniFile::Document::load(GeometryStore::fileName());
    QCOMPARE(after.value(QStringLiteral("PlainWindow"), QStringLiteral("Width")).toInt(), 600);
    QCOMPARE(after.value(QStringLiteral("OtherWindow"), QStringLiteral("Width")).toInt(), 520);
}

// Writes an entry by hand with a position far beyond any screen. The size in it must still be used
// (420 by 330), while the position is given up.
void TestFramework::positionOffAllScreensKeepsDesignedPlace() {
    {
        IniFile::Document ini = IniFile::Document::load(GeometryStore::fileName());
        ini.setValue(QStringLiteral("PlainWindow"), QStringLiteral("Left"), QStringLiteral("90000"));
        ini.setValue(QStringLiteral("PlainWindow"), QStringLiteral("Top"), QStringLiteral("90000"));
        ini.setValue(QStringLiteral("PlainWindow"), QStringLiteral("Width"), QStringLiteral("420"));
        ini.setValue(QStringLiteral("PlainWindow"), QStringLiteral("Height"), QStringLiteral("330"));
        ini.save();
    }
    PlainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(420, 330));
    // Some overlap with the screen is enough; the exact designed position is not checked.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(w.frameGeometry()));
}

void TestFramework::windowTakesSessionSkin_data() {
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Light") << QStringLiteral("Light") << false;
    QTest::newRow("Blue") << QStringLiteral("Blue") << false;
    QTest::newRow("Dark") << QStringLiteral("Dark") << true;
}

// Checked by what a user sees: a light or dark background with text that stands out from it.
void TestFramework::windowTakesSessionSkin() {
    QFETCH(QString, skin);
    QFETCH(bool, dark);
    // Set before the window is constructed, because the palette is examined right after
    // construction, without showing the window.
    session_.SkinName = skin;
    PlainWindow w;
    const QPalette p = w.palette();
    // The helper returns a description of what does not fit. Comparing it with an empty string
    // puts that description into the failure message.
    QCOMPARE(skinLookMismatch(p, dark), QString());
    // Blue counts as a light skin, so the check above cannot tell it from Light. Its background
    // must therefore also have more blue than red and a saturation above 5 percent.
    if (skin == QLatin1String("Blue")) {
        const QColor window = p.color(QPalette::Window);
        QVERIFY2(window.blue() > window.red() && window.hsvSaturationF() > 0.05f, qPrintable(window.name()));
    }
}

void TestFramework::unknownSkinGivesPlainLook_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("unknown") << QStringLiteral("unknown");
    QTest::newRow("empty") << QString();
}

// With no usable skin name the window must have the colours of the style's own standard palette,
// compared for the background and text roles.
void TestFramework::unknownSkinGivesPlainLook() {
    QFETCH(QString, skin);
    session_.SkinName = skin;
    PlainWindow w;
    const QPalette plain = QApplication::style()->standardPalette();
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text})
        QCOMPARE(w.palette().color(role), plain.color(role));
}

void TestFramework::disabledMenuItemLooksDisabled_data() {
    QTest::addColumn<QString>("skin");
    QTest::newRow("Light") << QStringLiteral("Light");
    QTest::newRow("Blue") << QStringLiteral("Blue");
    QTest::newRow("Dark") << QStringLiteral("Dark");
}

// As drawn: the text of a disabled item stands out from the menu much less than an enabled item's.
void TestFramework::disabledMenuItemLooksDisabled() {
    QFETCH(QString, skin);
    // Changes the look of the whole application, not of one window, so it has to be undone before
    // the test ends.
    Skins::applyToApplication(skin);
    QMenu menu;
    // Both items have the same text, so any difference in how they are drawn comes from one being
    // disabled.
    QAction* enabled = menu.addAction(QStringLiteral("Импорт затрат"));
    QAction* disabled = menu.addAction(QStringLiteral("Импорт затрат"));
    disabled->setEnabled(false);
    // Gives the menu its full size without popping it up, so that the items have their places and
    // grab can draw them.
    menu.adjustSize();
    const QImage image = menu.grab().toImage();
    // The largest difference in lightness inside the item from its background (at its right end, where
    // no text is).
    const auto contrast = [&](QAction* action) {
        // Limited to the image so that no pixel outside it is asked for.
        const QRect r = menu.actionGeometry(action) & image.rect();
        const float background = image.pixelColor(r.right() - 2, r.center().y()).lightnessF();
        float most = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                most = std::max(most, std::abs(image.pixelColor(x, y).lightnessF() - background));
        return most;
    };
    const float shown = contrast(enabled), greyed = contrast(disabled);
    // The skin is taken off before the checks, because a failed check returns at once and the skin
    // would stay on for the tests that follow.
    Skins::applyToApplication(QString());
    // The enabled text must be clearly visible by itself; otherwise the ratio below could hold
    // between two faint texts. With 0.9 for the enabled item, the disabled one must stay under
    // 0.63.
    QVERIFY2(shown > 0.5f, qPrintable(QString::number(shown)));
    QVERIFY2(greyed < shown * 0.7f, qPrintable(QStringLiteral("%1 against %2").arg(greyed).arg(shown)));
}

// Each workstation's section of kov.ini keeps its own folder per kind of dialog; a folder that is gone is
// not offered.
void TestFramework::fileDialogFolderPerWorkstation() {
    QTemporaryDir costs, backups;
    // A third existing folder, different from the two remembered ones, so each comparison shows
    // clearly which one was returned.
    const QString fallback = dir_.path();
    session_.IniSection = QStringLiteral("WS1");
    QCOMPARE(FileDialogs::lastFolder(QStringLiteral("Costs"), fallback), fallback);
    // Given a file's path, the folder containing it is remembered; on the next line a folder is
    // given and is remembered itself.
    FileDialogs::rememberFolder(QStringLiteral("Costs"), costs.filePath(QStringLiteral("ПР_03_2019.xlsx")));
    FileDialogs::rememberFolder(QStringLiteral("Backup"), backups.path());
    // The entry's name is "Folder" followed by the kind of dialog, and the path is stored with the
    // platform's own separators.
    QCOMPARE(IniFile::read(session_.IniFileName, QStringLiteral("WS1"), QStringLiteral("FolderCosts")),
             QDir::toNativeSeparators(costs.path()));
    // Compared as QDir so that a difference in separators does not count.
    QCOMPARE(QDir(FileDialogs::lastFolder(QStringLiteral("Costs"), fallback)), QDir(costs.path()));
    QCOMPARE(QDir(FileDialogs::lastFolder(QStringLiteral("Backup"), fallback)), QDir(backups.path()));

    session_.IniSection = QStringLiteral("WS2"); // another workstation sharing the file
    QCOMPARE(FileDialogs::lastFolder(QStringLiteral("Costs"), fallback), fallback);

    session_.IniSection = QStringLiteral("WS1");
    const QString gone = costs.path();
    costs.remove();
    QCOMPARE(FileDialogs::lastFolder(QStringLiteral("Costs"), fallback), fallback);
    // The entry stays in the file: a missing folder is passed over when read, not erased.
    QCOMPARE(IniFile::read(session_.IniFileName, QStringLiteral("WS1"), QStringLiteral("FolderCosts")),
             QDir::toNativeSeparators(gone));
}

// Qt's own texts come from its Russian translation; the dialog is Qt's own, and its file list gives sizes,
// kinds and dates as a Russian reader expects them, whatever the machine's language.
void TestFramework::fileDialogSpeaksRussian() {
    QVERIFY2(QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_ru.qm")),
             "Qt's translations (package qt6-translations-l10n) are not installed");
    // Must come before the buttons and the dialog are created, since Qt looks up their texts as
    // they are built.
    QVERIFY(KovApplication::installQtTranslation());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));

    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Архив"));
    QFile book(folder.filePath(QStringLiteral("ПР_03_2019.xlsx")));
    QVERIFY(book.open(QIODevice::WriteOnly));
    // 1536 bytes are one and a half units of 1024, so the list must show "1,5" with a decimal
    // comma, then a no-break space and the Russian unit.
    book.write(QByteArray(1536, 'x'));
    book.flush(); // so that closing writes nothing after the time is set
    const QDateTime modified(QDate(2019, 3, 5), QTime(14, 20));
    QVERIFY(book.setFileTime(modified, QFileDevice::FileModificationTime));
    book.close();

    QFileDialog dialog;
    FileDialogs::Request request;
    request.title = QStringLiteral("Открыть");
    request.filter = QStringLiteral("Книги (*.xlsx)");
    FileDialogs::setUp(dialog, request, folder.path());
    // The checks below look into the dialog's widgets and model, which are there only when Qt
    // draws the dialog itself.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("backButton"))->toolTip(), QStringLiteral("Назад"));

    // The list reaches the file model through a proxy. Indexes come from the file model and have
    // to be mapped before the proxy is asked about them.
    QAbstractProxyModel* list = dialog.proxyModel();
    QVERIFY(list);
    auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel());
    QVERIFY(files);
    QStringList headings;
    for (int c = 0; c < 4; ++c)
        headings << list->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"Имя", "Размер", "Тип", "Изменен"}));
    const QModelIndex root = list->mapFromSource(files->index(folder.path()));
    // The file model reads folders in the background, so the test waits for both entries, the
    // folder and the workbook, before reading any cell.
    QTRY_COMPARE(list->rowCount(root), 2);
    // Skips the name column, so in the result 0 is the size, 1 the kind and 2 the date.
    const auto row = [&](const QString& name) {
        QStringList cells;
        const QModelIndex file = list->mapFromSource(files->index(QDir(folder.path()).filePath(name)));
        for (int c = 1; c < 4; ++c)
            cells << file.siblingAtColumn(c).data().toString();
        return cells;
    };
    const QStringList workbook = row(QStringLiteral("ПР_03_2019.xlsx"));
    QCOMPARE(workbook.at(0), QStringLiteral("1,5\u00A0КБ"));
    QCOMPARE(workbook.at(2), QStringLiteral("05.03.2019 14:20"));
    // Only size and kind are compared: a folder shows no size, and its date is the moment the test
    // created it.
    QCOMPARE(row(QStringLiteral("Архив")).mid(0, 2), (QStringList{QString(), QStringLiteral("Папка")}));
}

void TestFramework::emptyDateFieldShowsNothing_data() {
    QTest::addColumn<QString>("typed"); // keys typed into the field while it has the focus
    QTest::addColumn<QString>("set");   // or a text set by the program at rest
    QTest::addColumn<QString>("shown"); // what the field shows once the focus has left it
    QTest::addColumn<QDate>("value");
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << QDate();
    // Only digits are typed; the mask supplies the dots, so eight digits fill day, month and year.
    QTest::newRow("a date typed") << "01122026"
                                  << ""
                                  << "01.12.2026" << QDate(2026, 12, 1);
    // Day and month alone give no valid date, yet what was typed stays visible, with blanks for
    // the year.
    QTest::newRow("a date in part") << "0109"
                                    << ""
                                    << "01.09.____" << QDate();
    // The same for a text set by the program: the two missing digits of the year show as blanks,
    // and the value is not a date.
    QTest::newRow("a part set") << ""
                                << "01.09.20"
                                << "01.09.20__" << QDate();
    QTest::newRow("a date set") << ""
                                << "31.12.2026"
                                << "31.12.2026" << QDate(2026, 12, 31);
}

// The date field shows no input mask while it is empty and the user is elsewhere; in use it shows the
// dots, and a date, whole or in part, keeps its mask.
void TestFramework::emptyDateFieldShowsNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, set);
    QFETCH(QString, shown);
    QFETCH(QDate, value);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new DateField(&window);
    // Somewhere else for the focus to go, since the field shows its mask differently with and
    // without it.
    auto* other = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // Only an active window gives its widgets the focus, so the focus checks below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QCOMPARE(field->displayText(), QString());
    QVERIFY(field->isEmpty());

    // Set while the focus is still in the other field, the case of a program filling in a form at
    // rest.
    if (!set.isEmpty())
        field->setText(set);
    field->setFocus();
    QVERIFY(field->hasFocus());
    if (set.isEmpty())
        QCOMPARE(field->displayText(), QStringLiteral("__.__.____"));
    // A click anywhere in an empty field puts the cursor at its first digit.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    // The click lands in the middle of the field, yet the cursor must go to the start, or the
    // digits typed next would fill the wrong places. With a text already set, the position is not
    // checked.
    if (field->isEmpty())
        QCOMPARE(field->cursorPosition(), 0);
    // Rows without typed keys send nothing here, so they check that merely entering and leaving
    // the field changes nothing.
    QTest::keyClicks(field, typed);
    other->setFocus();
    QCOMPARE(field->displayText(), shown);
    QCOMPARE(field->value(), value);
    // Empty means that nothing was entered, not that there is no valid date: "01.09.____" has no
    // value but is not empty.
    QCOMPARE(field->isEmpty(), shown.isEmpty());

    // Emptied by the program, it shows nothing again.
    field->setValue(QDate(2026, 1, 5));
    QCOMPARE(field->displayText(), QStringLiteral("05.01.2026"));
    field->clearValue();
    QCOMPARE(field->displayText(), QString());
    QVERIFY(!field->value().isValid());
}

// Supplies main with a QApplication, which the widgets need. The include after it is required
// because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestFramework)
#include "test_framework.moc"
