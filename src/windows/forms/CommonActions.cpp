/*
 * Holds the one table that gives each common action its object name, caption, hint, image number
 * and keys. Callers receive a read-only reference to the same list, so they share one copy. Each
 * row carries its own action value, so a row can be found by comparing that value and need not be
 * found by position.
 */
#include "windows/forms/CommonActions.h"

// One row per action, kept on a line or two each so the table reads as a table.
// clang-format off
const QList<CommonActionInfo>& commonActions() {
    // Built on the first call and kept until the program ends, which is why a reference to it may
    // be returned. The image numbers do not follow the row order: Enter has 3, Add has 0. An empty
    // key list leaves the action without a shortcut.
    static const QList<CommonActionInfo> table = {
        {CommonAction::Enter, "acEnter", QStringLiteral("Продолжить"), QStringLiteral("Продолжить"), 3,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
        {CommonAction::Cancel, "acCancel", QStringLiteral("Отмена"), QStringLiteral("Отмена"), 4,
         {QKeySequence(Qt::Key_Escape)}},
        {CommonAction::Add, "acAdd", QStringLiteral("Добавить"), QStringLiteral("Добавить"), 0,
         {QKeySequence(Qt::Key_F7)}},
        {CommonAction::Edit, "acEdit", QStringLiteral("Редактировать"), QStringLiteral("Редактировать"), 1,
         {QKeySequence(Qt::Key_F4)}},
        {CommonAction::Del, "acDel", QStringLiteral("Удалить"), QStringLiteral("Удалить"), 2,
         {QKeySequence(Qt::Key_F8)}},
        {CommonAction::Save, "acSave", QStringLiteral("Сохранить"), QStringLiteral("Сохранить"), 5,
         {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {CommonAction::Print, "acPrint", QStringLiteral("Печать"), QString(), 6, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {CommonAction::Import, "acImport", QStringLiteral("Импорт"), QStringLiteral("Импорт"), 9, {}},
        {CommonAction::Export, "acExport", QStringLiteral("Экспорт"), QStringLiteral("Экспорт"), 8, {}},
        {CommonAction::Designer, "acDesigner", QStringLiteral("Редактор отчета"), QStringLiteral("Редактор отчета"),
         10, {}},
        {CommonAction::CreateNorm, "acCreateNorm", QStringLiteral("Создать расчет по нормативным затратам"),
         QStringLiteral("Создать расчет по нормативным затратам"), 11, {}},
    };
    return table;
}
// clang-format on
