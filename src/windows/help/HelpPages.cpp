/*
 * Finds the manual page for a window by comparing class names with a fixed table. forWindow()
 * climbs from a widget's window through the windows that own it, and rowOf() climbs each window's
 * base classes until a row matches. Whatever is found becomes an address in url(), which also
 * registers the resource, and contents() is the answer when nothing matches.
 */
#include "windows/help/HelpPages.h"

#include "windows/forms/Uabstr.h"

#include <QMetaObject>
#include <QWidget>

// The resource is linked from a static library: its registration has to be asked for by name.
static void registerManual() {
    // Kept in a function outside any namespace, because Q_INIT_RESOURCE cannot be used inside one.
    Q_INIT_RESOURCE(manual);
}

namespace HelpPages {
// clang-format off
const QList<Entry>& table() {
    // Built on the first call and kept for the program's life, so the pointers rowOf() returns
    // into it stay valid.
    static const QList<Entry> rows = {
        {"TfmEnter",            QStringLiteral("start.md#вход-в-программу")},
        {"TfmMain",             QStringLiteral("start.md#главное-окно")},
        {"Tfmezpmt",            QStringLiteral("entry.md#ввод-отработанных-часов")},
        {"Tfmezpls",            QStringLiteral("entry.md#состав-услуг")},
        {"Tfmrs1s",             QStringLiteral("calculation.md#журнал-расчетов")},
        {"Tfmrs1e",             QStringLiteral("calculation.md#окно-расчета")},
        {"SourcesWindow",       QStringLiteral("calculation.md#источники-суммы-и-часов")},
        {"PreRunCheckDialog",   QStringLiteral("check.md#проверка-перед-расчетом")},
        {"CompareWindow",       QStringLiteral("reports.md#сравнение-расчетов")},
        {"VolumeWindow",        QStringLiteral("normative.md#показатели-объема")},
        {"NormativeWindow",     QStringLiteral("normative.md#нормативные-затраты")},
        {"CostGroupWindow",     QStringLiteral("normative.md#группы-затрат")},
        {"Tfmezatrzs",          QStringLiteral("cost-import.md#журнал-затрат")},
        {"TfmSpr01s",           QStringLiteral("refbooks.md#организации")},
        {"TfmSpr01e",           QStringLiteral("refbooks.md#организации")},
        {"TfmSpr02s",           QStringLiteral("refbooks.md#сотрудники")},
        {"TfmSpr03s",           QStringLiteral("refbooks.md#услуги")},
        {"TfmSpr03e",           QStringLiteral("refbooks.md#услуги")},
        {"TfmImpdolm",          QStringLiteral("payroll-import.md#загрузка-данных-из-зарплаты-за-месяц")},
        {"TfmImpdol",           QStringLiteral("payroll-import.md#первоначальный-импорт")},
        {"TfmImpdol1",          QStringLiteral("cost-import.md#загрузка-затрат")},
        {"TfmAccess",           QStringLiteral("admin.md#управление-доступом")},
        {"TfmUserDialog",       QStringLiteral("admin.md#управление-доступом")},
        {"TfmReportSettings",   QStringLiteral("admin.md#настройки-отчетности")},
        {"TfmChangeLog",        QStringLiteral("admin.md#журнал-изменений")},
        {"TfmClosedMonths",     QStringLiteral("approval.md#закрытые-месяцы")},
    };
    return rows;
}
// clang-format on

QUrl url(const QString& page) {
    registerManual();
    return QUrl(QStringLiteral("qrc:/manual/") + page);
}

QUrl contents() {
    return url(QStringLiteral("index.md"));
}

namespace {
// Goes from the class itself up to its bases, so a window's own row wins over one inherited from a
// base; null when no class in the chain has a row.
const Entry* rowOf(const QMetaObject* meta) {
    for (; meta; meta = meta->superClass())
        for (const Entry& e : table())
            if (qstrcmp(meta->className(), e.windowClass) == 0)
                return &e;
    return nullptr;
}
} // namespace

// A message box opened from Tfmrs1e has no row and is not a TfmAbstr, so the loop moves on to its
// parent's window and returns "calculation.md#окно-расчета". A null widget skips the loop and gets
// the contents.
QUrl forWindow(const QWidget* widget) {
    for (const QWidget* window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (const Entry* e = rowOf(window->metaObject()))
            return url(e->page);
        // Tested after the table: a program window without a row stops here, so it gets the
        // contents and not the page of the window that opened it.
        if (qobject_cast<const TfmAbstr*>(window))
            break;
    }
    return contents();
}
} // namespace HelpPages
