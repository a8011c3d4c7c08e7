/*
 * Builds the small window shown while the updater works and turns a click on its text into the
 * version dialog. The constructor creates both child widgets, which the window owns as their
 * parent, and routes the label's events through eventFilter, since a plain label reports no
 * clicks. Nothing here reports progress back to the run; the window stays responsive only while
 * the caller keeps processing events.
 */
#include "updater/KOAUpdateMain.h"

#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "ui/WidgetUi.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TKOAUpdateForm::TKOAUpdateForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("KOAUpdateForm"));
    setWindowTitle(QStringLiteral("SMKアップデート確認"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(427, 87);

    KOAStatusLabel = new QLabel(QStringLiteral("更新プログラムを確認しています・・・"), this);
    KOAStatusLabel->setObjectName(QStringLiteral("KOAStatusLabel"));
    KOAStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KOAStatusLabel->installEventFilter(this);

    KOAProgressBar = new QProgressBar(this);
    KOAProgressBar->setObjectName(QStringLiteral("KOAProgressBar"));
    // An empty range is the toolkit's marquee.
    KOAProgressBar->setRange(0, 0);
    KOAProgressBar->setTextVisible(false);
    KOAProgressBar->setFixedHeight(28);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 12);
    layout->setSpacing(0);
    // The stretch gives the label the height left over: 87 - 12 (bottom margin) - 28 (bar) = 47
    // pixels.
    layout->addWidget(KOAStatusLabel, 1);
    layout->addWidget(KOAProgressBar);

    // rect() already has the fixed size here, so the window is centred without the taskbar area: a
    // 1920x1040 area gives (959,519) - (213,43) = (746,476). Without a screen the default position
    // stays.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TKOAUpdateForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ForceForegroundWindow(this);
}

void TKOAUpdateForm::closeEvent(QCloseEvent* event) {
    // The user cannot end the run half-way; the program itself deletes the window.
    event->ignore();
}

// The label still receives the release after the pointer is dragged off it, so the position test
// lets the user cancel a click that way. Returning true keeps the handled release from the label;
// other events take the normal path.
bool TKOAUpdateForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == KOAStatusLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        KOAStatusLabel->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        KOAStatusLabelClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TKOAUpdateForm::KOAStatusLabelClick() {
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-バージョン情報表示")});
    KOAShowVersionDialog();
}
