#pragma once

#include "launcher/BdeCheckDialog.h"

class QLabel;

// Which practitioners of the switching system the coming version-up covers ("BDE_VERUP"). With
// OK, the engine's FVerupUserList holds every chosen practitioner that may be brought up to date.
class TFMJHKVerupList : public TBdeCheckDialog {
    Q_OBJECT
public:
    explicit TFMJHKVerupList(QWidget* parent = nullptr);

    // "J" or "H": chooses the list's colours; set before showing.
    QString FJHMode;

    QLabel* Label1;
    QLabel* Label2;

protected:
    bool FormShow() override;
    bool FormClose() override;
    void btnF12Click() override;

private:
    bool MakeVerupUserList();
};
