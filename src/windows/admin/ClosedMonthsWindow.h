#pragma once

#include "windows/forms/Uabstr.h"

#include <optional>

class KovGrid;
class MonthField;
class QStandardItemModel;

// "Закрытые месяцы": the months closed for changes (month, who closed it, when). A month is chosen in the
// month field and closed; the current closed month is opened again with a reason that the change log
// keeps. Everything goes through the administrator's connection.
class TfmClosedMonths : public TfmAbstr {
    Q_OBJECT
public:
    explicit TfmClosedMonths(QWidget* parent = nullptr);

    // Reads the closed months. Throws on database failures.
    void load();
    // Close the month of the field / open the current closed month; failures are shown. True when done.
    bool closeMonth();
    bool openMonth(const QString& reason);

    QStandardItemModel* model() const { return model_; }
    KovGrid* grid() const { return grid_; }
    MonthField* monthField() const { return month_; }
    // Asks the reason of an opening; nothing when the user cancels. Replaceable in tests.
    std::function<std::optional<QString>(const QString& title)> askReason;

private:
    QDate currentMonth() const;
    void reload(const QDate& month);

    QStandardItemModel* model_;
    KovGrid* grid_;
    MonthField* month_;
    QAction* acClose_;
    QAction* acOpen_;
};

void ShowClosedMonths();
