#include "engine/calc/ReportPage.h"

#include "engine/core/Db.h"
#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"
#include "engine/io/WorkbookModel.h"

namespace {
// A header or footer holds at most 255 characters, its codes and the doubled "&" included: the
// institution's name and the subject each get their share.
constexpr int InstitutionLength = 110;
constexpr int SubjectLength = 120;

// The text with each "&" doubled, cut to at most `length` characters of the result.
QString pageText(const QString& text, int length) {
    QString shown;
    for (QChar c : text) {
        const int size = c == QLatin1Char('&') ? 2 : 1;
        if (shown.size() + size > length)
            break;
        shown += c;
        if (size == 2)
            shown += c;
    }
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1); // cut off from its second half
    return shown;
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
} // namespace

QString ReportPage::header() const {
    return QStringLiteral("&L%1&R%2")
        .arg(pageText(institution, InstitutionLength), pageText(subject, SubjectLength));
}

QString ReportPage::footer() const {
    return QStringLiteral("&LСформировано %1&C%2&RСтраница &P из &N").arg(dateText(built), programText());
}

QString ReportPage::programText() {
    return QStringLiteral("KOV %1, версия базы данных %2")
        .arg(pageText(ProgramVersion::text(), 40))
        .arg(SchemaVersion::programVersion());
}

void ReportPage::applyTo(WorkbookSheet& sheet) const {
    sheet.setLandscape();
    sheet.setFitToPagesWide(1);
    sheet.setPageHeader(header());
    sheet.setPageFooter(footer());
}

QString institutionName(const QSqlDatabase& db) {
    QSqlQuery q = runQuery(db, QStringLiteral("select first 1 nm from sprorg order by korg"));
    return nextRow(q) ? q.value(0).toString().trimmed() : QString();
}

QString calculationTitle(int npp, QDate fd1, QDate fd2) {
    return QStringLiteral("Расчет № %1 за %2 – %3").arg(npp).arg(dateText(fd1), dateText(fd2));
}

ReportPage calculationPage(const QSqlDatabase& db, int npp) {
    ReportPage page{institutionName(db), QStringLiteral("Расчет № %1").arg(npp), QDate::currentDate()};
    QSqlQuery q = runQuery(db, QStringLiteral("select fd1, fd2 from rsjrn where npp=:npp"), {{"npp", npp}});
    if (nextRow(q) && !q.value(0).isNull() && !q.value(1).isNull())
        page.subject = calculationTitle(npp, q.value(0).toDate(), q.value(1).toDate());
    return page;
}
