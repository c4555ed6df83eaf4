#pragma once

#include "windows/forms/Fields.h"
#include "windows/forms/Uabstrspred.h"

// Editing one calculation service.
class TfmSpr03e : public TfmAbstrSprEd {
    Q_OBJECT
public:
    explicit TfmSpr03e(QWidget* parent = nullptr);

    IntegerField* edKORG; // the service number
    MemoField* edNMKL;    // the code in the classifier
    MemoField* edNM;      // the name

protected:
    void showProposedCode(int code) override;
    void showRecord(const QVariantMap& fields) override;
    QVariantMap values() const override;
};

bool EditService(std::optional<int> usl);
