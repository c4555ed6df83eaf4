// What every window gets from the base: the common actions with their captions, images and keys, the
// session skin, and the placement remembered in "Settings.ini".
#include "support/ScriptedMessages.h"

#include "engine/core/IniFile.h"
#include "engine/core/Ucompar.h"
#include "windows/forms/CommonActions.h"
#include "windows/forms/GeometryStore.h"
#include "windows/forms/Skins.h"
#include "windows/forms/Uabstr.h"
#include "windows/forms/Uabstrspr.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>


namespace {
class PlainWindow : public TfmAbstr {
    Q_OBJECT
public:
    using TfmAbstr::setHandler;
    PlainWindow() { setDesignedSize(400, 300); }
};

class OtherWindow : public TfmAbstr {
    Q_OBJECT
public:
    OtherWindow() { setDesignedSize(500, 200); }
};

class EmptyList : public TfmAbstrSpr {
    Q_OBJECT
protected:
    void fillParams(TListParams&) const override {}
};
} // namespace

class TestFramework : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    TSessionParams session_;

private slots:
    void init();
    void cleanup();
    void actionTable_data();
    void actionTable();
    void actionWithoutHandlerIsDisabled();
    void keysWorkAnywhereInTheWindow();
    void listToolbarOrder();
    void geometryRestored();
    void maximizedReopensMaximized();
    void windowsKeepSeparateEntries();
    void positionOffAllScreensKeepsDesignedPlace();
    void windowTakesSessionSkin();
};

void TestFramework::init() {
    session_ = TSessionParams{};
    session_.IniFileName = dir_.filePath(QStringLiteral("kov.ini"));
    c_p = &session_;
    QFile::remove(GeometryStore::fileName());
}

void TestFramework::cleanup() { c_p = nullptr; }

void TestFramework::actionTable_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("key");
    auto row = [](CommonAction a, const char* name, const char* caption, const char* hint, QKeySequence key) {
        QTest::newRow(name) << int(a) << QString::fromLatin1(name) << QString::fromUtf8(caption) << QString::fromUtf8(hint) << key;
    };
    row(CommonAction::Enter, "acEnter", "Продолжить", "Продолжить", QKeySequence(Qt::Key_Return));
    row(CommonAction::Cancel, "acCancel", "Отмена", "Отмена", QKeySequence(Qt::Key_Escape));
    row(CommonAction::Add, "acAdd", "Добавить", "Добавить", QKeySequence(Qt::Key_F7));
    row(CommonAction::Edit, "acEdit", "Редактировать", "Редактировать", QKeySequence(Qt::Key_F4));
    row(CommonAction::Del, "acDel", "Удалить", "Удалить", QKeySequence(Qt::Key_F8));
    row(CommonAction::Save, "acSave", "Сохранить", "Сохранить", QKeySequence(QStringLiteral("Ctrl+S")));
    row(CommonAction::Print, "acPrint", "Печать", "", QKeySequence(QStringLiteral("Ctrl+P")));
    row(CommonAction::Import, "acImport", "Импорт", "Импорт", QKeySequence());
    row(CommonAction::Export, "acExport", "Экспорт", "Экспорт", QKeySequence());
    row(CommonAction::Designer, "acDesigner", "Редактор отчета", "Редактор отчета", QKeySequence());
    row(CommonAction::CreateNorm, "acCreateNorm", "Создать расчет по нормативным затратам",
        "Создать расчет по нормативным затратам", QKeySequence());
}

void TestFramework::actionTable() {
    QFETCH(int, which);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, key);
    PlainWindow w;
    QAction* a = w.action(CommonAction(which));
    QVERIFY(a);
    QCOMPARE(a->objectName(), name);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->statusTip(), hint);
    QCOMPARE(a->shortcut(), key);
    QVERIFY(!a->icon().isNull());
    QVERIFY(!a->icon().pixmap(24, 24).isNull());
    QVERIFY(!a->icon().pixmap(16, 16).isNull());
}

void TestFramework::actionWithoutHandlerIsDisabled() {
    PlainWindow w;
    for (const CommonActionInfo& info : commonActions())
        QVERIFY2(!w.action(info.action)->isEnabled(), info.objectName);
    int runs = 0;
    w.setHandler(CommonAction::Save, [&] { ++runs; });
    QVERIFY(w.action(CommonAction::Save)->isEnabled());
    w.trigger(CommonAction::Save);
    w.trigger(CommonAction::Print); // no handler: nothing happens
    QCOMPARE(runs, 1);
}

void TestFramework::keysWorkAnywhereInTheWindow() {
    PlainWindow w;
    auto* edit = new QLineEdit(&w);
    int saves = 0, prints = 0;
    w.setHandler(CommonAction::Save, [&] { ++saves; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier); // disabled action: the key does nothing
    QCOMPARE(saves, 1);
    QCOMPARE(prints, 0);
}

void TestFramework::listToolbarOrder() {
    EmptyList w;
    QToolBar* bar = w.findChild<QToolBar*>();
    QVERIFY(bar);
    QStringList order;
    for (QAction* a : bar->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QCOMPARE(order, (QStringList{"acAdd", "acEdit", "acDel", "|", "acEnter", "|", "acPrint"}));
}

void TestFramework::geometryRestored() {
    {
        PlainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.move(123, 77);
        w.resize(640, 480);
    }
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
        w.resize(450, 350);
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
    }
    PlainWindow again;
    again.show();
    QTRY_VERIFY(again.isMaximized());
    again.showNormal();
    QTRY_COMPARE(again.size(), QSize(450, 350)); // the size it returns to was kept
}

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
        PlainWindow a; // changing one leaves the other alone
        a.show();
        a.resize(600, 300);
    }
    const IniFile::Document after = IniFile::Document::load(GeometryStore::fileName());
    QCOMPARE(after.value(QStringLiteral("PlainWindow"), QStringLiteral("Width")).toInt(), 600);
    QCOMPARE(after.value(QStringLiteral("OtherWindow"), QStringLiteral("Width")).toInt(), 520);
}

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
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(w.frameGeometry()));
}

void TestFramework::windowTakesSessionSkin() {
    session_.SkinName = QStringLiteral("Dark");
    PlainWindow dark;
    QCOMPARE(dark.palette().color(QPalette::Window), QColor(53, 56, 60));
    session_.SkinName = QStringLiteral("Blue");
    PlainWindow blue;
    QCOMPARE(blue.palette().color(QPalette::Window), QColor(214, 228, 245));
    session_.SkinName = QStringLiteral("unknown");
    PlainWindow plain;
    QCOMPARE(plain.palette().color(QPalette::Window), QApplication::style()->standardPalette().color(QPalette::Window));
}

QTEST_MAIN(TestFramework)
#include "test_framework.moc"
