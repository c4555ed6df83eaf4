// The main window: the menu in its order and captions, the Administrator rule, the skin chooser.
#include "support/SessionFixture.h"
#include "support/SkinLook.h"

#include "engine/core/IniFile.h"
#include "windows/core/Umain.h"
#include "windows/forms/Skins.h"
#include "windows/refbooks/Uspr01s.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuOrderAndCaptions();
    void administratorRule_data();
    void administratorRule();
    void itemsWithoutWindowsAreOutOfUse();
    void escapeDoesNotEndTheProgram();
    void skinChangesNowAndForLaterWindows();
};

void TestMainWindow::menuOrderAndCaptions() {
    SessionFixture session;
    TfmMain w;
    QCOMPARE(w.windowTitle(), QStringLiteral("KOV"));
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar,
             (QStringList{"Работа", "Справочники", "Импорт информации", "Сервис", "Администратор", "Выход"}));

    auto itemsOf = [&](int index) {
        QStringList items;
        for (QAction* a : w.menuBar()->actions()[index]->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return items;
    };
    QCOMPARE(itemsOf(0),
             (QStringList{"Ввод отработанных часов", "Состав услуг", "Расчет ", "Журнал затрат"}));
    QCOMPARE(itemsOf(1), (QStringList{"Организации", "Сотрудники", "Услуги"}));
    QCOMPARE(itemsOf(2), (QStringList{"Первоначальный импорт данных по зарплате ",
                                      "Загрузка данных из зарплаты за месяц", "|", "Загрузка затрат"}));
    QVERIFY(itemsOf(3).isEmpty());
    QCOMPARE(itemsOf(4), (QStringList{"Управление доступом", "Настройки отчетности"}));
    QVERIFY(!w.menuBar()->actions()[5]->menu()); // Exit is a command on the bar

    // "Тема" sits at the right end of the bar.
    auto* corner = qobject_cast<QMenuBar*>(w.menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(corner);
    QCOMPARE(corner->actions().size(), 1);
    QCOMPARE(corner->actions()[0]->text(), QStringLiteral("Тема"));
    QVERIFY(w.themeMenu->actions().size() >= 4); // the plain look and at least three skins
}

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
    QVERIFY(w.miAdmin->menuAction()->isVisible());
}

void TestMainWindow::itemsWithoutWindowsAreOutOfUse() {
    SessionFixture session;
    TfmMain w;
    QVERIFY(!w.item(QStringLiteral("Первоначальный импорт данных по зарплате "))->isEnabled());
    QVERIFY(w.item(QStringLiteral("Первоначальный импорт данных по зарплате "))->isVisible());
    for (const char* caption : {"Организации", "Услуги", "Выход"})
        QVERIFY2(w.item(QString::fromUtf8(caption))->isEnabled(), caption);
}

void TestMainWindow::escapeDoesNotEndTheProgram() {
    SessionFixture session;
    TfmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    w.item(QStringLiteral("Выход"))->trigger();
    QVERIFY(!w.isVisible());
}

void TestMainWindow::skinChangesNowAndForLaterWindows() {
    SessionFixture session;
    TfmMain w;
    QAction* dark = nullptr;
    for (QAction* a : w.themeMenu->actions())
        if (a->data().toString() == QLatin1String("Dark"))
            dark = a;
    QVERIFY(dark);
    dark->trigger();
    QCOMPARE(c_p->SkinName, QStringLiteral("Dark"));
    QCOMPARE(skinLookMismatch(w.palette(), true), QString());
    TfmSpr01s later;
    QCOMPARE(skinLookMismatch(later.palette(), true), QString());

    const QString ini = session.iniFile();
    const QString section = c_p->IniSection;
    delete dm; // the exit writes the skin
    dm = nullptr;
    QCOMPARE(IniFile::read(ini, section, QStringLiteral("SkinName")), QStringLiteral("Dark"));
    dm = new Tdm({QFileInfo(ini).absolutePath() + QStringLiteral("/kov"), section}, [] { return true; });
    QVERIFY(dm->DataModuleCreate());
    QCOMPARE(c_p->SkinName, QStringLiteral("Dark"));
    dm->ApplySkin(QString());
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
