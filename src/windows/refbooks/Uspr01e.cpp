/*
 * Builds the window for one organization and moves its values between the fields and the record.
 * The constructor lays out the fields and then gives setupRecord the organizations book, the code
 * field and the text that asks for a code. showProposedCode and showRecord fill the fields, and
 * values collects them again.
 */
#include "windows/refbooks/Uspr01e.h"

#include "engine/refbooks/CodedBook.h"
#include "windows/forms/Launchers.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfmSpr01e::TfmSpr01e(QWidget* parent)
    : TfmAbstrSprEd(parent), edKORG(new IntegerField(this)), edKSV(new IntegerField(this)),
      edNM(new MemoField(this)) {
    setWindowTitle(QStringLiteral("Организации::Редактирование"));
    setDesignedSize(789, 306);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(8);
    auto* codes = new QHBoxLayout;
    codes->addLayout(captioned(QStringLiteral("Код"), edKORG));
    codes->addLayout(captioned(QStringLiteral("Код в сводной базе"), edKSV));
    codes->addStretch(1);
    edKORG->setFixedWidth(140);
    edKSV->setFixedWidth(140);
    body->addLayout(codes);
    auto* name = captioned(QStringLiteral("Наименование"), edNM);
    body->addLayout(name, 1);
    layoutMain()->addLayout(body, 1);

    setupRecord({&CodedBook::organizations(), edKORG, QStringLiteral("Укажите код организации")});
}

void TfmSpr01e::showProposedCode(int code) {
    edKORG->setNumber(code);
    edKORG->setFocus();
}

// The focus goes to the name here, while a proposed code puts it on the code. A key absent from
// the map leaves the name empty.
void TfmSpr01e::showRecord(const QVariantMap& fields) {
    edKORG->setNumber(fields.value(QStringLiteral("korg")));
    edKSV->setNumber(fields.value(QStringLiteral("ksv")));
    edNM->setPlainText(fields.value(QStringLiteral("nm")).toString());
    edNM->setFocus();
}

// The code is not among these values; the base class has its field from setupRecord.
QVariantMap TfmSpr01e::values() const {
    // The statement takes a whole number: an empty consolidated-base code is stored as 0.
    return {{QStringLiteral("nm"), edNM->toPlainText()},
            {QStringLiteral("ksv"), edKSV->number().value_or(0)}};
}

bool EditOrganization(std::optional<int> korg) {
    return Launchers::showEdit<TfmSpr01e>(korg);
}
