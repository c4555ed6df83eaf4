#pragma once

#include <QString>
#include <QStringList>

// The kinds of accounting workbook an expense line comes from (zatr1c.kodr 1, 2, 3), named by the two
// letters their file names begin with.
namespace SourceKinds {

inline const QStringList& prefixes() {
    static const QStringList list{QStringLiteral("ПР"), QStringLiteral("ОБ"), QStringLiteral("НА")};
    return list;
}

// The kind a file-name prefix stands for (upper case); 0 for none.
inline int kindOf(const QString& prefix) {
    return int(prefixes().indexOf(prefix)) + 1;
}

// An SQL expression naming the kind of `column`: 'ПР', 'ОБ', 'НА', null for another value.
inline QString nameSql(const QString& column) {
    // Firebird types the case as a text as long as its longest choice in bytes, padded: trimmed.
    QString sql = QStringLiteral("trim(case %1").arg(column);
    for (int i = 0; i < prefixes().size(); ++i)
        sql += QStringLiteral(" when %1 then '%2'").arg(i + 1).arg(prefixes()[i]);
    return sql + QStringLiteral(" end)");
}

} // namespace SourceKinds
