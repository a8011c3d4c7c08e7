#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The updater's progress window: a fixed text and a marquee bar that only shows that work goes
// on. It offers no way to close it; the program frees it at the end of the run.
class TKOAUpdateForm : public QWidget {
    Q_OBJECT
public:
    explicit TKOAUpdateForm(QWidget* parent = nullptr);

    QLabel* KOAStatusLabel;
    QProgressBar* KOAProgressBar;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KOAStatusLabelClick();
};
