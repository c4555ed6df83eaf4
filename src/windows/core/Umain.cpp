/*
 * Builds the main window and ties it to the session. The constructor lays out the menus, a
 * picture, the theme chooser and the status bar; menu items open the other windows through free
 * functions. What depends on the signed-in user is set in one place, applyUser, at the end of
 * construction and again after each successful change of user. The globals c_p and dm are tested
 * for null, so the window can also be built without a data module: it then names no user or
 * database and keeps the administrator's items out of use.
 */
#include "windows/core/Umain.h"

#include "windows/admin/AccessControl.h"
#include "windows/admin/ChangeLogWindow.h"
#include "windows/admin/ClosedMonthsWindow.h"
#include "windows/admin/DatabaseService.h"
#include "windows/admin/ReportSettings.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/core/MainPicture.h"
#include "windows/core/Udm.h"
#include "windows/core/Uenter.h"
#include "windows/costs/Ezatrzs.h"
#include "windows/costs/Uimpc.h"
#include "windows/entry/Ezpls.h"
#include "windows/entry/Ezpmt.h"
#include "windows/forms/Skins.h"
#include "windows/help/Help.h"
#include "windows/norm/CostGroupWindow.h"
#include "windows/payroll/Uimpzp.h"
#include "windows/payroll/Uimpzpm.h"
#include "windows/refbooks/Uspr01s.h"
#include "windows/refbooks/Uspr02s.h"
#include "windows/refbooks/Uspr03s.h"
#include "windows/service/Messages.h"

#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"
#include "engine/core/Ucompar.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

// applyUser needs miAdmin, administratorItems_ and userLabel_, so it comes after buildMenu and
// buildStatusBar have set them. The picture has stretch 1 and takes the spare height, while the
// status bar added after it keeps its own. signIn is only stored here and first called by
// switchUser, so it can be replaced once the window exists.
TfmMain::TfmMain(QWidget* parent) : TfmAbstr(parent), menuBar_(new QMenuBar(this)) {
    setWindowTitle(QStringLiteral("KOV"));
    setDesignedSize(869, 658);
    layoutMain()->setMenuBar(menuBar_);
    layoutMain()->addWidget(new MainPicture(this), 1);
    buildMenu();
    buildThemeChooser();
    buildStatusBar();
    applyUser();
    signIn = RunLogin;
}

void TfmMain::applyUser() {
    // Only users of status 0 administer; their items stay visible but out of use for the others.
    const bool administrator = c_p && c_p->UserStatus == 0;
    // Disabling the menu's action keeps the whole menu from opening. The service menu must stay
    // open to everyone for changing the user, hence the separate list of its restricted items.
    miAdmin->menuAction()->setEnabled(administrator);
    for (QAction* a : administratorItems_)
        a->setEnabled(administrator);
    const QString user = c_p ? c_p->UserName : QString();
    userLabel_->setText(QStringLiteral("Пользователь: %1").arg(user));
    userLabel_->setVisible(!user.isEmpty());
}

// The order matters: signIn has to put the new user into the session before identifySession passes
// that name to both connections and applyUser reads the status and name. A cancelled sign-in
// returns before either of them runs.
void TfmMain::switchUser() {
    if (!signIn())
        return;
    if (dm)
        dm->identifySession();
    applyUser();
}

// Without a handler the item comes back unconnected and the caller connects it itself. A handler
// must be a slot of this class without arguments; Qt drops the checked flag that triggered
// carries.
QAction* TfmMain::addItem(QMenu* menu, const QString& caption, void (TfmMain::*handler)()) {
    QAction* a = menu->addAction(caption);
    if (handler)
        connect(a, &QAction::triggered, this, handler);
    return a;
}

void TfmMain::buildMenu() {
    // Items whose windows are not part of this program yet are shown out of use.
    QMenu* work = menuBar_->addMenu(QStringLiteral("Работа"));
    connect(addItem(work, QStringLiteral("Ввод отработанных часов")), &QAction::triggered, this,
            [] { ShowWorkedHours(); });
    connect(addItem(work, QStringLiteral("Состав услуг")), &QAction::triggered, this,
            [] { ShowServiceComposition(); });
    addItem(work, QStringLiteral("Расчет "), &TfmMain::dxBarButton33Click);
    connect(addItem(work, QStringLiteral("Журнал затрат")), &QAction::triggered, this, [] {
        TListParams params;
        ShowCostJournal(params);
    });

    QMenu* books = menuBar_->addMenu(QStringLiteral("Справочники"));
    addItem(books, QStringLiteral("Организации"), &TfmMain::dxBarButton6Click);
    addItem(books, QStringLiteral("Сотрудники"), &TfmMain::dxBarButton28Click);
    addItem(books, QStringLiteral("Услуги"), &TfmMain::dxBarButton35Click);

    QMenu* import = menuBar_->addMenu(QStringLiteral("Импорт информации"));
    // The initial import empties what users entered: it stays out of use here (kovctl runs it).
    QAction* initial = addItem(import, QStringLiteral("Первоначальный импорт данных по зарплате "));
    connect(initial, &QAction::triggered, this, [] { ShowPayrollInitialImport(); });
    // applyUser does not turn this item on, whoever signs in, because it is not in
    // administratorItems_.
    initial->setEnabled(false);
    connect(addItem(import, QStringLiteral("Загрузка данных из зарплаты за месяц")), &QAction::triggered,
            this, [] { ShowPayrollMonthImport(); });
    import->addSeparator();
    connect(addItem(import, QStringLiteral("Загрузка затрат")), &QAction::triggered, this,
            [] { ShowCostImport(); });

    // Backup and restore are the administrator's: out of use for everyone else.
    QMenu* service = menuBar_->addMenu(QStringLiteral("Сервис"));
    connect(addItem(service, QStringLiteral("Резервная копия")), &QAction::triggered, this,
            [] { ShowBackup(); });
    connect(addItem(service, QStringLiteral("Восстановление")), &QAction::triggered, this,
            [] { ShowRestore(); });
    // The list is taken while the menu holds just backup and restore, so the items added below
    // stay usable for everybody. Another item for administrators belongs above this line.
    administratorItems_ = service->actions();
    service->addSeparator();
    addItem(service, QStringLiteral("Сменить пользователя"), &TfmMain::switchUser);
    service->addSeparator();
    connect(addItem(service, QStringLiteral("О программе")), &QAction::triggered, this,
            [] { Msg::information(aboutText()); });

    miAdmin = menuBar_->addMenu(QStringLiteral("Администратор"));
    miAdmin->setObjectName(QStringLiteral("miAdmin"));
    QAction* access = addItem(miAdmin, QStringLiteral("Управление доступом"));
    access->setObjectName(QStringLiteral("miAccess"));
    connect(access, &QAction::triggered, this, [] { ShowAccessControl(); });
    connect(addItem(miAdmin, QStringLiteral("Настройки отчетности")), &QAction::triggered, this,
            [] { ShowReportSettings(); });
    connect(addItem(miAdmin, QStringLiteral("Группы затрат")), &QAction::triggered, this,
            [] { ShowCostGroups(); });
    connect(addItem(miAdmin, QStringLiteral("Закрытые месяцы")), &QAction::triggered, this,
            [] { ShowClosedMonths(); });
    connect(addItem(miAdmin, QStringLiteral("Журнал изменений")), &QAction::triggered, this,
            [] { ShowChangeLog(); });

    QMenu* help = menuBar_->addMenu(QStringLiteral("Справка"));
    QAction* manual = addItem(help, QStringLiteral("Руководство пользователя"));
    // The item opens the contents; F1 shown beside it opens the manual at the page of the window it is
    // pressed in (HelpKey), the main window's included, so the key is the item's only in its open menu.
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    manual->setShortcutContext(Qt::WidgetShortcut);
    connect(manual, &QAction::triggered, this, [this] { Help::showContents(this); });

    QAction* exit = menuBar_->addAction(QStringLiteral("Выход"));
    connect(exit, &QAction::triggered, this, &TfmMain::dxBarButton5Click);
}

void TfmMain::buildThemeChooser() {
    // A menu bar of its own in the corner keeps "Тема" at the right end and looks like the other entries.
    auto* corner = new QMenuBar(menuBar_);
    themeMenu = corner->addMenu(QStringLiteral("Тема"));
    // The group is exclusive by default, so choosing one theme unchecks the previous one without
    // further code. At start the mark goes to the skin named in the session; if no name matches,
    // no entry is checked.
    auto* group = new QActionGroup(themeMenu);
    for (const Skins::Skin& skin : Skins::available()) {
        QAction* a = themeMenu->addAction(skin.caption);
        a->setCheckable(true);
        a->setData(skin.name);
        a->setChecked(c_p && c_p->SkinName == skin.name);
        group->addAction(a);
        // The name is copied into the lambda because the click comes long after the loop's
        // reference is gone.
        connect(a, &QAction::triggered, this,
                [this, name = skin.name] { dxSkinChooserGalleryItem1SkinChanged(name); });
    }
    menuBar_->setCornerWidget(corner, Qt::TopRightCorner);
}

// Compares captions exactly and returns the first match, the bar's own entries before the items
// inside menus. Trailing spaces count: "Расчет " is found only with its space. An unknown caption
// gives nullptr.
QAction* TfmMain::item(const QString& caption) const {
    QList<QMenu*> menus = menuBar_->findChildren<QMenu*>();
    menus << themeMenu;
    for (QAction* a : menuBar_->actions())
        if (a->text() == caption)
            return a;
    for (QMenu* m : menus)
        for (QAction* a : m->actions())
            if (a->text() == caption)
                return a;
    return nullptr;
}

// The record lives only for this call, so whatever the list window hands back in it is dropped.
void TfmMain::dxBarButton6Click() {
    TListParams params;
    ShowOrganizations(params);
}

void TfmMain::dxBarButton28Click() {
    TListParams params;
    ShowEmployees(params);
}

void TfmMain::dxBarButton35Click() {
    TListParams params;
    ShowServices(params);
}

void TfmMain::dxBarButton33Click() {
    TListParams params;
    ShowCalcJournal(params);
}

void TfmMain::dxBarButton5Click() {
    if (Msg::askYesNo(QStringLiteral("Завершить работу с программой?")))
        close();
}

namespace {
QString databaseInUse() {
    return dm ? dm->config().displayName() : QString();
}
} // namespace

QString TfmMain::aboutText() {
    // The schema version is the one this program works with, not a number read from the database.
    // Start-up makes the two agree: it refuses a newer database and goes on with an older one only
    // after its upgrade.
    QString text =
        QStringLiteral("KOV — расчет нормативных затрат на оказание услуг\nВерсия %1, версия базы данных %2")
            .arg(ProgramVersion::text())
            .arg(SchemaVersion::programVersion());
    if (const QString database = databaseInUse(); !database.isEmpty())
        text += QStringLiteral("\nБаза данных: %1").arg(database);
    return text;
}

// Who is signed in, to which database, and which version: what a user reads out when asking for help.
void TfmMain::buildStatusBar() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setContentsMargins(4, 0, 8, 0);
    userLabel_ = new QLabel(statusBar_);
    statusBar_->addWidget(userLabel_);
    if (const QString database = databaseInUse(); !database.isEmpty())
        statusBar_->addWidget(new QLabel(QStringLiteral("База данных: %1").arg(database), statusBar_), 1);
    statusBar_->addPermanentWidget(
        new QLabel(QStringLiteral("Версия %1").arg(ProgramVersion::text()), statusBar_));
    layoutMain()->addWidget(statusBar_);
}

// ApplySkin also stores the name in the session, and the data module's destructor writes it from
// there to the settings file, so the choice survives a restart.
void TfmMain::dxSkinChooserGalleryItem1SkinChanged(const QString& name) {
    Skins::applyToWindow(this, name);
    if (dm)
        dm->ApplySkin(name);
}
