#pragma once

#include "engine/core/Db.h"
#include "windows/service/Messages.h"
#include "windows/service/Uservice.h"

#include <QApplication>

#include <optional>

// Every window is created per use, shown modally and freed when it closes.
namespace Launchers {
inline QString failureText(const std::exception& e) {
    if (auto* k = dynamic_cast<const KovError*>(&e))
        return k->text();
    return QString::fromLocal8Bit(e.what());
}

// A list window: returns the chosen row in params. A failure while loading or showing is shown in a
// plain box.
template <class Window> void showList(TListParams& params) {
    auto* window = new Window(QApplication::activeWindow());
    try {
        window->setListParams(&params);
        window->loadData();
        window->exec();
    } catch (const std::exception& e) {
        Msg::plain(failureText(e));
    }
    delete window;
}

// A window that takes nothing and returns nothing (the data-entry windows): loaded, shown, freed. A
// failure while loading or showing is shown in an error box.
template <class Window> void showWindow() {
    auto* window = new Window(QApplication::activeWindow());
    try {
        window->load();
        window->exec();
    } catch (const std::exception& e) {
        Msg::error(failureText(e));
    }
    delete window;
}

// An edit window for the record with this key (none: a new record); true when the record was saved.
template <class Window> bool showEdit(std::optional<int> key) {
    auto* window = new Window(QApplication::activeWindow());
    bool saved = false;
    try {
        window->load(key);
        window->exec();
        saved = window->saved();
    } catch (const std::exception& e) {
        Msg::error(failureText(e));
    }
    delete window;
    return saved;
}
} // namespace Launchers
