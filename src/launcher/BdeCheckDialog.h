#pragma once

#include <QColor>
#include <QDialog>
#include <QScrollArea>
#include <QString>
#include <vector>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

// A colour given as a Windows COLORREF integer (blue-green-red order).
QColor bgrColor(int value);

// One row of "BDE_CONT" as the practitioner dialogs show it.
struct TBdeRow {
    int recNo = 0;
    QString no;
    QString name;
    QString label;
    bool tick = false;
};

// "BDE_CONT" on the switching-system connection in BDE-number order, with one tick column that is
// written back the moment a row's tick changes, so nothing is ever left unsaved.
class TBdeTable {
public:
    explicit TBdeTable(const QString& tickField) : m_tickField(tickField) {}

    // Database errors reach the caller.
    void open();
    void close();
    bool active() const { return m_active; }

    int recordCount() const { return static_cast<int>(m_rows.size()); }
    const TBdeRow& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    // "BDE_NAME_D": "(" label ")" number name, blank-separated.
    QString nameD(int index) const;
    void setTick(int index, bool value);

private:
    QString m_tickField;
    bool m_active = false;
    std::vector<TBdeRow> m_rows;
};

// The list of practitioner panels over a TBdeTable: each panel shows "BDE_NAME_D" and the tick
// box. Up and Down move between rows; every other key that reaches it is swallowed.
class TBdeCtrlGrid : public QScrollArea {
    Q_OBJECT
public:
    TBdeCtrlGrid(TBdeTable& table, QWidget* parent);

    void reload();
    void refresh();
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void setColours(const QColor& background, const QColor& selected);
    QCheckBox* checkBox(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QFrame* frame;
        QLabel* text;
        QCheckBox* box;
    };
    void paintPanels();

    TBdeTable& m_table;
    QWidget* m_content;
    std::vector<Panel> m_panels;
    int m_current = 0;
    QColor m_background = Qt::white;
    QColor m_selected = bgrColor(16777088);
};

// What both practitioner dialogs share: the table, the list, the four buttons and the keys seen
// before the controls. Each dialog brings its heading, its show and close steps and its F12.
class TBdeCheckDialog : public QDialog {
    Q_OBJECT
public:
    TBdeCheckDialog(const QString& tickField, QWidget* parent);

    TBdeTable BdeTB;
    TBdeCtrlGrid* DBCtrlGrid1;
    QPushButton* btnEscape;
    QPushButton* btnF8;
    QPushButton* btnF9;
    QPushButton* btnF12;

    void done(int result) override;

protected:
    // Places the list and the buttons; the client area is `width` wide.
    void placeControls(int width, int listTop, int buttonsTop);
    // Opens the table on the practitioner connection and puts the focus on the list; a failed
    // connection is logged under `where` and shown as `failure`.
    bool openTable(const QString& where, const QString& failure);

    // False sends the window away with Cancel.
    virtual bool FormShow() = 0;
    // False keeps the window open.
    virtual bool FormClose() = 0;
    virtual void btnF12Click() = 0;

    bool FormKeyDown(QKeyEvent* event);
    void btnEscapeClick();
    void btnF8Click();
    void btnF9Click();
    void SetAllChecks(bool value);
    void toggleCurrent();
    void backToFirstRow();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
};
