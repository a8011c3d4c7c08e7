#pragma once

#include "launcher/BdeCheckDialog.h"

class QLabel;

// Which practitioners the launcher's version check leaves out ("BDE_NOT_CHK_VERUP"). At least
// one practitioner must stay checked.
class TFPGJHKNotCheckVerup : public TBdeCheckDialog {
    Q_OBJECT
public:
    explicit TFPGJHKNotCheckVerup(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

protected:
    bool FormShow() override;
    bool FormClose() override;
    void btnF12Click() override;

private:
    bool ChkNotAllSelected();

    // The switching-system connection was open before the window, so it stays open after it.
    bool FbJhkConnected = false;
};
