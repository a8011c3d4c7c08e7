/*
 * Lets the user choose which practitioners of the switching system a version-up covers. The caller
 * sets FJHMode, then shows the dialog; OK turns the ticked rows into the engine's user list and
 * closes the dialog only if that succeeds. The list is shared through VersionCom, so it outlives
 * the dialog.
 */
#include "launcher/PGJHKVerupList.h"

#include "common/UiServices.h"
#include "db/DBConnect.h"
#include "versionup/VersionUpCom.h"

#include <QLabel>
#include <QScopeGuard>

TFMJHKVerupList::TFMJHKVerupList(QWidget* parent)
    : TBdeCheckDialog(QStringLiteral("BDE_VERUP"), parent) {
    setObjectName(QStringLiteral("FMJHKVerupList"));
    setWindowTitle(QStringLiteral("施術者切替システムのバージョンアップ対象選択"));
    setFixedSize(490, 543);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // The reference members let the loop store each new label directly in the class.
    struct {
        QLabel*& label;
        const char* name;
        const char* text;
        QColor colour;
        bool bold;
        int top;
    } labels[] = {
        {Label1, "Label1", "施術者切替システム登録ユーザーの一括バージョンアップを行います",
         QColor(0, 0, 128), true, 8},
        {Label2, "Label2", "※バージョンアップしない場合はチェックを外してください", Qt::red, false,
         32},
    };
    for (auto& l : labels) {
        l.label = new QLabel(QString::fromUtf8(l.text), this);
        l.label->setObjectName(QString::fromLatin1(l.name));
        QFont font = this->font();
        font.setPixelSize(15);
        font.setBold(l.bold);
        l.label->setFont(font);
        QPalette p = l.label->palette();
        p.setColor(QPalette::WindowText, l.colour);
        l.label->setPalette(p);
        l.label->move(8, l.top);
        // Sized last, because the font decides how much room the text needs.
        l.label->adjustSize();
    }
    placeControls(width(), 56, 502);
}

bool TFMJHKVerupList::FormShow() {
    // Any value other than "J", an unset one included, gives the second pair of colours.
    if (FJHMode == u"J")
        DBCtrlGrid1->setColours(bgrColor(13821654), bgrColor(11069289));
    else
        DBCtrlGrid1->setColours(bgrColor(16634043), bgrColor(16777088));
    return openTable(QStringLiteral("except@TFMJHKVerupList.FormShow"),
                     QStringLiteral("DB接続に失敗しました。(施術者選択画面)"));
}

bool TFMJHKVerupList::FormClose() {
    BdeTB.close();
    // Unlike TFPGJHKNotCheckVerup, this disconnects without regard to whether the connection was
    // open before the window.
    FTDBConnect->DisConnectJHK();
    return true;
}

void TFMJHKVerupList::btnF12Click() {
    if (MakeVerupUserList())
        accept();
}

// Works straight on the engine's list, so it must leave it either complete or empty. If 01 and 03
// are ticked and 03 is refused, the already added 01 is removed again and the dialog stays open.
bool TFMJHKVerupList::MakeVerupUserList() {
    QList<TVerupUser>& list = *VersionCom->FVerupUserList;
    DBCtrlGrid1->setUpdatesEnabled(false);
    // The guard turns the grid's painting on again however the function is left.
    const auto repaint = qScopeGuard([this] { DBCtrlGrid1->setUpdatesEnabled(true); });
    list.clear();
    bool error = false;
    for (int i = 0; i < BdeTB.recordCount() && !error; ++i) {
        if (!BdeTB.row(i).tick)
            continue;
        // A row whose number yields no user data is passed over without an error.
        const TVerupUser user = VersionCom->GetUserData(BdeTB.row(i).no);
        if (user.bde_no.isEmpty())
            continue;
        if (VersionCom->chkVerupEveryUser(user))
            list << user;
        else
            error = true;
    }
    // Reached with no row ticked, or with only rows that were passed over; a refused user does not
    // get this message as well.
    if (!error && list.isEmpty()) {
        uiServices().messageBox(UiServices::Box::Error,
                                QStringLiteral("バージョンアップ対象が選択されていません"));
        backToFirstRow();
        error = true;
    }
    if (error)
        list.clear();
    return !error;
}
