/*
 * Shows the rows of BDE_CONT as a list of check boxes and writes each tick to the database as soon
 * as it changes. BdeTB keeps the rows in memory, DBCtrlGrid1 draws a panel for each, and the
 * dialog passes keys and buttons on to both. The row index ties them together, so reload() has to
 * follow when the table is opened anew. The boxes are set from the rows in memory, not the other
 * way round. FormShow() and FormClose() decide whether the dialog stays open and whether it may
 * close.
 */
#include "launcher/BdeCheckDialog.h"

#include "common/KOACommon.h"
#include "common/UiServices.h"
#include "db/DBConnect.h"
#include "db/DBQuery.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The list is as high as ten panels (10 x 44 = 440) and 17 pixels wider than one, which leaves
// room for the scroll bar.
constexpr int PANEL_WIDTH = 457;
constexpr int PANEL_HEIGHT = 44;
constexpr int GRID_WIDTH = 474;
constexpr int GRID_HEIGHT = 440;

QFont dialogFont(int pixels, bool bold = false) {
    // The workstation's font first; where it is missing the installed Japanese one.
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPAGothic")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Qt paints a child widget's palette background only with this switched on.
    widget->setAutoFillBackground(true);
}

} // namespace

// Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor bgrColor(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// ---- Table ----

void TBdeTable::open() {
    close();
    TDBQuery q(&FTDBConnect->FJHKCon);
    CloseOnExit closer{q};
    // A column name cannot be a bound parameter, so m_tickField becomes part of the text.
    q.addSql(QStringLiteral("SELECT BDE_REC_NO, BDE_NO, BDE_NAME, BDE_LABEL, ") + m_tickField +
             QStringLiteral(" FROM BDE_CONT "));
    q.addSql(QStringLiteral("  ORDER BY BDE_NO, BDE_REC_NO "));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TBdeRow row;
        // Read by position: these numbers and the SELECT list must change together.
        row.recNo = q.fields(0).asInteger();
        row.no = q.fields(1).asString();
        row.name = q.fields(2).asString();
        row.label = q.fields(3).asString();
        // A NULL tick reads as 0 and so shows as not ticked.
        row.tick = q.fields(4).asInteger() != 0;
        m_rows.push_back(row);
    }
    // Set after the last row is in, so a query that throws leaves the table inactive.
    m_active = true;
}

void TBdeTable::close() {
    m_rows.clear();
    m_active = false;
}

// Label "A", number "01" and name "X" give "(A) 01 X".
QString TBdeTable::nameD(int index) const {
    const TBdeRow& r = row(index);
    return u'(' + r.label + u')' + u' ' + r.no + u' ' + r.name;
}

void TBdeTable::setTick(int index, bool value) {
    TDBQuery q(&FTDBConnect->FJHKCon);
    CloseOnExit closer{q};
    PrepareQuery(q,
                 QStringLiteral("UPDATE BDE_CONT SET ") + m_tickField +
                     QStringLiteral(" = :TICK WHERE BDE_REC_NO = :BDE_REC_NO "),
                 {{QStringLiteral("TICK"), value ? 1 : 0},
                  {QStringLiteral("BDE_REC_NO"), row(index).recNo}});
    // The database comes first: if this throws, the tick in memory keeps its old value and the
    // list can be redrawn from it.
    q.execSql();
    m_rows.at(static_cast<size_t>(index)).tick = value;
}

// ---- List ----

TBdeCtrlGrid::TBdeCtrlGrid(TBdeTable& table, QWidget* parent)
    : QScrollArea(parent), m_table(table), m_content(new QWidget) {
    setObjectName(QStringLiteral("DBCtrlGrid1"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(GRID_WIDTH, GRID_HEIGHT);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Keeps the content widget at the size its panels need as they come and go, so the scroll
    // range follows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(m_content);
}

void TBdeCtrlGrid::reload() {
    // Deleting a frame also deletes its label and check box, which are its children.
    for (const Panel& p : m_panels)
        delete p.frame;
    m_panels.clear();
    for (int i = 0; i < m_table.recordCount(); ++i) {
        Panel p;
        p.frame = new QFrame(m_content);
        p.frame->setFixedSize(PANEL_WIDTH, PANEL_HEIGHT);
        p.frame->installEventFilter(this);
        p.text = new QLabel(m_table.nameD(i), p.frame);
        p.text->setObjectName(QStringLiteral("DBTextBDE_NAME_D"));
        p.text->setFont(dialogFont(16, true));
        p.box = new QCheckBox(p.frame);
        p.box->setObjectName(QStringLiteral("DBCheckBox1"));
        // The list keeps the focus, so that Space and the arrows reach it.
        p.box->setFocusPolicy(Qt::NoFocus);
        // clicked() is not emitted by setChecked(), so refresh() can set the boxes without writing
        // to the database. The captured i stays right because reload() replaces all panels
        // together.
        connect(p.box, &QCheckBox::clicked, this, [this, i](bool checked) {
            // The box shows what the table holds, also when the write fails.
            const auto show = qScopeGuard([this] { refresh(); });
            setCurrentRow(i);
            m_table.setTick(i, checked);
        });
        auto* row = new QHBoxLayout(p.frame);
        row->setContentsMargins(12, 0, 24, 0);
        row->addWidget(p.text, 1);
        row->addWidget(p.box);
        m_content->layout()->addWidget(p.frame);
        m_panels.push_back(p);
    }
    m_current = 0;
    refresh();
}

void TBdeCtrlGrid::refresh() {
    for (size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i].box->setChecked(m_table.row(static_cast<int>(i)).tick);
    paintPanels();
}

// A row outside the list is ignored, so Up on the first row, Down on the last and any call on an
// empty list do nothing.
void TBdeCtrlGrid::setCurrentRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_panels.size()))
        return;
    m_current = row;
    paintPanels();
    ensureWidgetVisible(m_panels[static_cast<size_t>(row)].frame, 0, 0);
}

void TBdeCtrlGrid::setColours(const QColor& background, const QColor& selected) {
    m_background = background;
    m_selected = selected;
    fill(m_content, background);
    // The viewport shows wherever the panels do not cover the list, so it needs the colour too.
    fill(viewport(), background);
    paintPanels();
}

QCheckBox* TBdeCtrlGrid::checkBox(int row) const {
    return m_panels.at(static_cast<size_t>(row)).box;
}

void TBdeCtrlGrid::paintPanels() {
    for (size_t i = 0; i < m_panels.size(); ++i)
        fill(m_panels[i].frame, static_cast<int>(i) == m_current ? m_selected : m_background);
}

void TBdeCtrlGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        setCurrentRow(m_current - 1);
    else if (event->key() == Qt::Key_Down)
        setCurrentRow(m_current + 1);
    // Unused keys end here as well: the scroll area's own key scrolling is not called. The
    // dialog's event filter has had its turn before this.
    event->accept();
}

bool TBdeCtrlGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (size_t i = 0; i < m_panels.size(); ++i)
            if (m_panels[i].frame == watched) {
                setFocus();
                setCurrentRow(static_cast<int>(i));
            }
    // The press is only observed, not used up, so it still reaches the frame.
    return QScrollArea::eventFilter(watched, event);
}

// ---- Dialog ----

TBdeCheckDialog::TBdeCheckDialog(const QString& tickField, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::MSWindowsFixedSizeDialogHint),
      BdeTB(tickField) {
    setFont(dialogFont(12));
    DBCtrlGrid1 = new TBdeCtrlGrid(BdeTB, this);
    DBCtrlGrid1->installEventFilter(this);
    // `button` refers to the dialog's own member, so the loop below fills btnEscape and the others
    // through it.
    struct {
        QPushButton*& button;
        const char* name;
        const char* caption;
        void (TBdeCheckDialog::*click)();
    } buttons[] = {
        {btnEscape, "btnEscape", "ESC : キャンセル", &TBdeCheckDialog::btnEscapeClick},
        {btnF8, "btnF8", "F8 : 全選択", &TBdeCheckDialog::btnF8Click},
        {btnF9, "btnF9", "F9 : 全解除", &TBdeCheckDialog::btnF9Click},
        {btnF12, "btnF12", "F12 : 選択", &TBdeCheckDialog::btnF12Click},
    };
    for (auto& b : buttons) {
        b.button = new QPushButton(QString::fromUtf8(b.caption), this);
        b.button->setObjectName(QString::fromLatin1(b.name));
        // Push buttons in a QDialog are auto-default, and Enter would then press one of them.
        b.button->setAutoDefault(false);
        b.button->installEventFilter(this);
        connect(b.button, &QPushButton::clicked, this, b.click);
    }
    // Tab goes from the list to F12, F9, F8 and ESC, which is right to left as placeControls()
    // lays the buttons out.
    setTabOrder(DBCtrlGrid1, btnF12);
    setTabOrder(btnF12, btnF9);
    setTabOrder(btnF9, btnF8);
    setTabOrder(btnF8, btnEscape);
}

bool TBdeCheckDialog::openTable(const QString& where, const QString& failure) {
    try {
        FTDBConnect->FJHKCon.ensureOpen();
    } catch (const std::exception& e) {
        KOALogException(llError, where, e);
        uiServices().messageBox(UiServices::Box::Error, failure);
        return false;
    }
    // Outside the try: a failing query reaches the caller as an exception, and only a failed
    // connection gives the message and false.
    BdeTB.open();
    DBCtrlGrid1->reload();
    DBCtrlGrid1->setFocus();
    return true;
}

void TBdeCheckDialog::placeControls(int width, int listTop, int buttonsTop) {
    const int left = (width - DBCtrlGrid1->width()) / 2;
    DBCtrlGrid1->move(left, listTop);
    const int gap = 8;
    // With the list 474 wide this is (474 - 24) / 4 = 112; the row takes 472, and the 2 pixels
    // lost in the division stay free at the right.
    const int buttonWidth = (DBCtrlGrid1->width() - 3 * gap) / 4;
    int x = left;
    for (QPushButton* b : {btnEscape, btnF8, btnF9, btnF12}) {
        b->setGeometry(x, buttonsTop, buttonWidth, 36);
        x += buttonWidth + gap;
    }
    // Centring uses the dialog's present size, so that has to be set before this call.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// accept() and reject() both come through here, so FormClose() is asked either way, and false
// keeps the dialog open.
void TBdeCheckDialog::done(int result) {
    if (!FormClose())
        return;
    QDialog::done(result);
}

void TBdeCheckDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event also comes when a minimised window is restored. The flag is set before
    // FormShow(), so a further event during it does not start it again.
    if (m_shown)
        return;
    m_shown = true;
    // Queued, because the window is still being shown; the rejection runs once control is back in
    // the event loop, and it too passes through done().
    if (!FormShow())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// True means the key is used up; eventFilter() then keeps it from the focused list or button.
bool TBdeCheckDialog::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        btnEscapeClick();
        return true;
    case Qt::Key_Space:
        // With a button focused, Space is left to Qt, which presses that button.
        if (!DBCtrlGrid1->hasFocus())
            return false;
        toggleCurrent();
        return true;
    case Qt::Key_F8:
        btnF8Click();
        return true;
    case Qt::Key_F9:
        btnF9Click();
        return true;
    case Qt::Key_F12:
        btnF12Click();
        return true;
    default:
        return false;
    }
}

void TBdeCheckDialog::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

bool TBdeCheckDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TBdeCheckDialog::btnEscapeClick() {
    reject();
}

void TBdeCheckDialog::btnF8Click() {
    SetAllChecks(true);
}

void TBdeCheckDialog::btnF9Click() {
    SetAllChecks(false);
}

void TBdeCheckDialog::SetAllChecks(bool value) {
    if (!BdeTB.active())
        return;
    DBCtrlGrid1->setUpdatesEnabled(false);
    // Runs on an exception too; without it the list would stay frozen. If one write fails, the
    // rows before it keep their new tick and the boxes show that. Refreshing before updates are
    // back on gives one repaint for the whole change.
    const auto repaint = qScopeGuard([this] {
        DBCtrlGrid1->refresh();
        DBCtrlGrid1->setUpdatesEnabled(true);
    });
    for (int i = 0; i < BdeTB.recordCount(); ++i)
        BdeTB.setTick(i, value);
    DBCtrlGrid1->setCurrentRow(0);
}

void TBdeCheckDialog::toggleCurrent() {
    const int row = DBCtrlGrid1->currentRow();
    // An empty list still has current row 0, which this stops, as 0 >= 0.
    if (!BdeTB.active() || row >= BdeTB.recordCount())
        return;
    BdeTB.setTick(row, !BdeTB.row(row).tick);
    DBCtrlGrid1->refresh();
}

void TBdeCheckDialog::backToFirstRow() {
    DBCtrlGrid1->setCurrentRow(0);
}
