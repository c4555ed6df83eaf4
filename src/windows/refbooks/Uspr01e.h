/*
 * Declares the window that edits one organization: its overrides fill the fields and collect their
 * values, and EditOrganization opens it through the launcher.
 */
#pragma once

#include "windows/forms/Fields.h"
#include "windows/forms/Uabstrspred.h"

// Editing one organization.
class TfmSpr01e : public TfmAbstrSprEd {
    Q_OBJECT
public:
    explicit TfmSpr01e(QWidget* parent = nullptr);

    IntegerField* edKORG;
    IntegerField* edKSV;
    MemoField* edNM;

protected:
    void showProposedCode(int code) override;
    void showRecord(const QVariantMap& fields) override;
    QVariantMap values() const override;
};

bool EditOrganization(std::optional<int> korg);
