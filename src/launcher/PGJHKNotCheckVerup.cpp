/*
 * Lets the user tick the practitioners that the version check shall skip, on top of the shared
 * tick-list dialog, which is told the column to work on. FormShow notes whether the
 * switching-system connection was already open and then opens the table. FormClose refuses to
 * finish while every row is ticked, and otherwise closes the table and drops the connection if it
 * was not open before.
 */
#include "launcher/PGJHKNotCheckVerup.h"

#include "common/UiServices.h"
#include "db/DBConnect.h"

#include <QHBoxLayout>
#include <QLabel>

TFPGJHKNotCheckVerup::TFPGJHKNotCheckVerup(QWidget* parent)
    : TBdeCheckDialog(QStringLiteral("BDE_NOT_CHK_VERUP"), parent) {
    setObjectName(QStringLiteral("FPGJHKNotCheckVerup"));
    setWindowTitle(QStringLiteral("バージョンアップチェックをしない対象選択"));
    setFixedSize(502, 525);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, bgrColor(15979487));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* heading = new QWidget(this);
    auto* line = new QHBoxLayout(heading);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // Each row holds a reference to the member pointer, so the loop both creates the label and
    // stores it in the class. The rows stand in reading order, left to right, which is why Label2
    // comes first.
    struct {
        QLabel*& label;
        const char* name;
        const char* text;
        QColor colour;
    } labels[] = {
        {Label2, "Label2", "バージョンアップがあるかを", QColor(0, 0, 128)},
        {Label1, "Label1", "チェックしない施術者", Qt::red},
        {Label3, "Label3", "を選択してください", QColor(0, 0, 128)},
    };
    for (auto& l : labels) {
        l.label = new QLabel(QString::fromUtf8(l.text), heading);
        l.label->setObjectName(QString::fromLatin1(l.name));
        QFont font = this->font();
        font.setBold(true);
        l.label->setFont(font);
        QPalette p = l.label->palette();
        p.setColor(QPalette::WindowText, l.colour);
        l.label->setPalette(p);
        line->addWidget(l.label);
    }
    heading->move(14, 14);
    // Must follow the filling of the layout, since the size comes from the labels.
    heading->adjustSize();
    DBCtrlGrid1->setColours(QColor(0xFF, 0xFB, 0xF0), bgrColor(16777088));
    placeControls(width(), 40, 484);
}

bool TFPGJHKNotCheckVerup::FormShow() {
    // Has to be noted before openTable, so that a connection made for this window is not mistaken
    // for an earlier one.
    FbJhkConnected = FTDBConnect->FJHKCon.connected();
    return openTable(QStringLiteral("except@TFPGJHKNotCheckVerup.FormShow"),
                     QStringLiteral("DB接続に失敗しました。"));
}

bool TFPGJHKNotCheckVerup::FormClose() {
    // Without the table (no connection at show) there is nothing to check or save.
    if (!BdeTB.active())
        return true;
    if (!ChkNotAllSelected())
        return false;
    // The table goes first, as it reads through the connection that may be dropped next.
    BdeTB.close();
    if (!FbJhkConnected)
        FTDBConnect->DisConnectJHK();
    return true;
}

void TFPGJHKNotCheckVerup::btnF12Click() {
    // Nothing is checked here; the rule about ticked rows is applied in FormClose.
    accept();
}

// With three rows, two ticks pass and three are refused with a message, and the user is put back
// on the first row.
bool TFPGJHKNotCheckVerup::ChkNotAllSelected() {
    int ticked = 0;
    for (int i = 0; i < BdeTB.recordCount(); ++i)
        if (BdeTB.row(i).tick)
            ++ticked;
    // An empty table has nobody to leave out, so it cannot block the close.
    if (ticked < BdeTB.recordCount() || BdeTB.recordCount() == 0)
        return true;
    uiServices().messageBox(UiServices::Box::Error,
                            QStringLiteral("全ての施術者を選択することはできません。"));
    backToFirstRow();
    DBCtrlGrid1->setFocus();
    return false;
}
