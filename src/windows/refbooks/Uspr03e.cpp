#include "windows/refbooks/Uspr03e.h"

#include "windows/forms/Launchers.h"

#include <QVBoxLayout>

TfmSpr03e::TfmSpr03e(QWidget* parent)
    : TfmAbstrSprEd(parent), edKORG(new IntegerField(this)), edNMKL(new MemoField(this)),
      edNM(new MemoField(this)) {
    setWindowTitle(QStringLiteral("Услугии::Редактирование"));
    setDesignedSize(789, 306);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(8);
    edKORG->setFixedWidth(140);
    auto* code = captioned(QStringLiteral("Код"), edKORG);
    code->setAlignment(edKORG, Qt::AlignLeft);
    body->addLayout(code);
    edNMKL->setFixedHeight(48);
    body->addLayout(captioned(QStringLiteral("Код (номер реестровой записи)"), edNMKL));
    body->addLayout(captioned(QStringLiteral("Наименование"), edNM), 1);
    layoutMain()->addLayout(body, 1);

    setupRecord({QStringLiteral("select max(usl) as usl from spruslz"),
                 QStringLiteral("select * from spruslz where usl=:usl"),
                 QStringLiteral("insert into sprUSLZ (usl,nmkl,kodkl) values(:usl,:nmkl,:kodkl)"),
                 QStringLiteral("update spruslz set nmkl=:nmkl,kodkl=:kodkl where usl=:usl"), edKORG, "usl",
                 QStringLiteral("Укажите номер услуги")});
}

void TfmSpr03e::showProposedCode(int code) {
    edKORG->setNumber(code);
    edKORG->setFocus();
}

void TfmSpr03e::showRecord(const QSqlRecord& record) {
    edKORG->setNumber(record.value(QStringLiteral("USL")));
    edNM->setPlainText(record.value(QStringLiteral("NMKL")).toString());
    edNMKL->setPlainText(record.value(QStringLiteral("KODKL")).toString());
    edNMKL->setFocus();
}

QList<Binding> TfmSpr03e::values() const {
    return {{"nmkl", edNM->toPlainText()}, {"kodkl", edNMKL->toPlainText()}};
}

bool EditService(int usl) {
    return Launchers::showEdit<TfmSpr03e>(usl);
}
