#pragma once

#include "windows/forms/Uabstr.h"

#include <functional>

class QMenu;
class QMenuBar;
class QActionGroup;
class QStatusBar;
class QLabel;

// The main window: the menu from which every other window opens, the Administrator menu (only for users
// of status 0) and the skin chooser "Тема".
class TfmMain : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* parent = nullptr);

    QMenuBar* menuBar() const { return menuBar_; }
    QMenu* miAdmin;
    QMenu* themeMenu;
    // Finds a menu item by its caption, for tests and for enabling items as windows arrive.
    QAction* item(const QString& caption) const;
    QStatusBar* statusBar() const { return statusBar_; }
    // "О программе": the version, the database's schema version and the database in use.
    static QString aboutText();

    // "Сменить пользователя": the sign-in window again; when someone signs in, the session is theirs
    // (their status, their name in the status bar and on what they change); a cancelled sign-in leaves it
    // as it was.
    void switchUser();
    // The sign-in that switching runs; true when someone signed in. Replaceable in tests.
    std::function<bool()> signIn;

private slots:
    void dxBarButton6Click();  // organizations
    void dxBarButton28Click(); // employees
    void dxBarButton35Click(); // services
    void dxBarButton33Click(); // calculation journal
    void dxBarButton5Click();  // exit
    void dxSkinChooserGalleryItem1SkinChanged(const QString& name);

private:
    QAction* addItem(QMenu* menu, const QString& caption, void (TfmMain::*handler)() = nullptr);
    void buildMenu();
    void buildThemeChooser();
    void buildStatusBar();
    // What depends on who is signed in: the administrator's items and the user in the status bar.
    void applyUser();

    QMenuBar* menuBar_;
    QStatusBar* statusBar_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QList<QAction*> administratorItems_;
};
