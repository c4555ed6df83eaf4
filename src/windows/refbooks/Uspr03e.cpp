/*
 * Builds the window for one service and moves its values between the fields and the record. The
 * constructor ties the number field to the services book through setupRecord; showProposedCode and
 * showRecord fill the fields, and values collects them.
 */
#include "windows/refbooks/Uspr03e.h"

#include "engine/refbooks/CodedBook.h"
#include "windows/forms/Launchers.h"

#include <QVBoxLayout>

TfmSpr03e::TfmSpr03e(QWidget* parent)
    : TfmAbstrSprEd(parent), edKORG(new IntegerField(this)), edNMKL(new MemoField(this)),
      edNM(new MemoField(this)) {
    setWindowTitle(QStringLiteral("Услуги::Редактирование"));
    setDesignedSize(789, 306);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(8);
    edKORG->setFixedWidth(140);
    auto* code = captioned(QStringLiteral("Код"), edKORG);
    // The field has a fixed width, so without an alignment Qt would centre it in the wider space.
    code->setAlignment(edKORG, Qt::AlignLeft);
    body->addLayout(code);
    edNMKL->setFixedHeight(48);
    body->addLayout(captioned(QStringLiteral("Код (номер реестровой записи)"), edNMKL));
    body->addLayout(captioned(QStringLiteral("Наименование"), edNM), 1);
    layoutMain()->addLayout(body, 1);

    setupRecord({&CodedBook::services(), edKORG, QStringLiteral("Укажите номер услуги")});
}

void TfmSpr03e::showProposedCode(int code) {
    edKORG->setNumber(code);
    edKORG->setFocus();
}

void TfmSpr03e::showRecord(const QVariantMap& fields) {
    edKORG->setNumber(fields.value(QStringLiteral("usl")));
    // The names cross over: edNM holds nmkl, the name, and edNMKL holds kodkl, the classifier
    // code. values must keep the same pairing, or saving would swap the two.
    edNM->setPlainText(fields.value(QStringLiteral("nmkl")).toString());
    edNMKL->setPlainText(fields.value(QStringLiteral("kodkl")).toString());
    edNMKL->setFocus();
}

QVariantMap TfmSpr03e::values() const {
    return {{QStringLiteral("nmkl"), edNM->toPlainText()}, {QStringLiteral("kodkl"), edNMKL->toPlainText()}};
}

bool EditService(std::optional<int> usl) {
    return Launchers::showEdit<TfmSpr03e>(usl);
}
