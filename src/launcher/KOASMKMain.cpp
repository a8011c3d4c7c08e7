#include "launcher/KOASMKMain.h"

#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "common/UiServices.h"
#include "db/DBComJHK.h"
#include "db/DBConnect.h"
#include "launcher/KOAApplication.h"
#include "launcher/PGJHKNotCheckVerup.h"
#include "platform/DrivePath.h"
#include "platform/SingleInstance.h"
#include "practicedata/DBModules.h"
#include "practicedata/DMDate.h"
#include "ui/WidgetUi.h"
#include "versionup/VersionUpCom.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// FormCreate tests this path before showing the receipt button on a FisJHKSystem installation, and
// the button's handler starts it, so both must use the same constant.
const QString receiptProgram = QStringLiteral("C:\\Koamuru_system\\EZR\\EZRMAIN.exe");

QString homeFile(const QString& folder, const QString& name) {
    return KOAPathJoin(KOAPathJoin(KOAGetHomeDirectory(), folder), name);
}

// An empty path counts as missing, which is how GetSinkyuExePath reports that there is nothing to
// start. A folder of that name does not count either. Only this test uses the mapped path;
// launchApplication passes the path on as written.
bool programExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(platform::mapPath(path)).isFile();
}

// The association as the log and the window caption name it.
QString organizationName(TOrganization organization) {
    switch (organization) {
    case orzKoamura:
        return QStringLiteral("カナリエ協同組合");
    case orzMizunara:
        return QStringLiteral("ミズナラ協同組合");
    default:
        return QStringLiteral("不明");
    }
}

} // namespace

TKOAMainForm::TKOAMainForm(QWidget* parent, std::future<bool> internet)
    : QMainWindow(parent), m_internet(std::move(internet)) {
    // FormCreate uses the actions and widgets without testing their pointers, and the header gives
    // those pointers no initial value, so the three build steps must come before it.
    setObjectName(QStringLiteral("TKOAMainForm"));
    buildActions();
    buildWindow();
    buildMenu();
    // Installed on the application, the filter sees the events of other windows and dialogs too;
    // eventFilter has to sort them out.
    qApp->installEventFilter(this);
    // An error that FormCreate lets through is reported like any other; the window keeps what it
    // had set up so far.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        KOAHandleException(e);
    }
}

TKOAMainForm::~TKOAMainForm() {
    // Taken off first, so that no event reaches eventFilter while the window is being taken apart.
    qApp->removeEventFilter(this);
    // The news list draws its items through this window: it goes first, so that closing what is
    // left of the window cannot make it lay them out again.
    delete KOAZNewsListView;
}

void TKOAMainForm::restoreAndRaise() {
    // Only the minimized flag is cleared, so a window that was maximized before comes back
    // maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// ---- Creation ----

void TKOAMainForm::FormCreate() {
    // KOANewsReadActionExecute does nothing while this list or FReadEndNotices is null, so both
    // have to exist before the news is read at the end.
    cCSVDispIndexList = std::make_unique<QList<int>>();
    IsShiftJISCodePage();
    CreateDBModules();

    // These parts start hidden and are shown further down once the settings and connections are
    // known. Any early return therefore leaves them hidden.
    KOAURLCategoryPanel->setVisible(false);
    MizURLCategoryPanel->setVisible(false);
    KOABdeNotChkVerupAction->setVisible(false);
    for (QToolButton* button :
         {KOAJuseiApplicationButton, KOAReceiptApplicationButton, KOAJHKApplicationButton})
        button->setVisible(false);
    KOAKoaPlusAppliocatonAction->setVisible(false);

    CreateVersionCom();
    VersionCom->InitModuleVerup();
    QString errMsg;
    if (!VersionCom->InitSetting(verupSMKMain, errMsg,
                                 homeFile(QStringLiteral("data"), QStringLiteral("JHVer.ini")))) {
        const QString text =
            QStringLiteral("【起動情報】共通モジュールの初期設定に失敗しました。(") + errMsg + u')';
        KOALog(llError, {text});
        uiServices().messageBox(UiServices::Box::Error, text);
        return;
    }
    // Unlike a failed InitSetting, which ends the start-up, a failure here is reported and the
    // start-up goes on.
    if (!VersionCom->SetSmkmainEnv(KOAPathJoin(KOAGetHomeDirectory(), QStringLiteral("data")),
                                   errMsg)) {
        const QString text =
            QStringLiteral("【起動情報】共通モジュールの環境設定に失敗しました。(") + errMsg + u')';
        KOALog(llError, {text});
        uiServices().messageBox(UiServices::Box::Error, text);
    }

    const QString organization = organizationName(VersionCom->FOrganization);
    KOALog(llInfo, {QStringLiteral("【起動情報】団体区分-") + organization});
    for (const TVerupUser& user : std::as_const(*VersionCom->FAllUserList)) {
        if (VersionCom->FisJHKSystem)
            KOALog(llInfo,
                   {QStringLiteral("【施術者情報】--------BDE番号(%1)--------").arg(user.bde_no)});
        KOALog(llInfo, {QStringLiteral("【施術者情報】フォルダ：") + user.jdata_path});
        auto logMember = [](const QString& heading, const TUserTblData& member) {
            KOALog(llInfo, {QStringLiteral("【施術者情報】") + heading});
            KOALog(llInfo, {QStringLiteral("【施術者情報】会員番号：") + member.kacd});
            KOALog(llInfo, {QStringLiteral("【施術者情報】県番号：") + member.kenNo});
            KOALog(llInfo, {QStringLiteral("【施術者情報】施術所番号：") + member.sjcd});
            KOALog(llInfo, {QStringLiteral("【施術者情報】施術者番号：") + member.practitioner});
            KOALog(llInfo, {QStringLiteral("【施術者情報】団体：") +
                            QString::number(static_cast<int>(member.organization))});
        };
        // The two flags are tested independently: a user with both gets two blocks in the log, one
        // under each heading.
        if (user.isJUse)
            logMember(QStringLiteral("＜柔整＞"), user.JuserTblData);
        if (user.isHUse)
            logMember(QStringLiteral("＜鍼灸＞"), user.HUserTblData);
    }

    // Without the connection the start-up stops here: caption, button texts, links, version check
    // and news are all left out. The failure goes to the log only, without a message box.
    if (!FTDBConnect->ConnectMain(QStringLiteral("jdata"))) {
        KOALog(llError, {QStringLiteral("【イベント】DB接続失敗")});
        return;
    }
    TFDMDate::LoadNengoListAtStart();
    if (VersionCom->FisJHKSystem && !FTDBConnect->ConnectJHK()) {
        KOALog(llError, {QStringLiteral("【イベント】DB接続失敗-切替")});
        return;
    }
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-起動")});

    QString caption = KOAGetAppVersionInfo(veProductName) + QStringLiteral(" - ") + organization;
    if (IsDevelopServer()) {
        caption += QStringLiteral("  開発サーバー");
        KOALog(llInfo, {QStringLiteral("【イベント】メイン画面-開発サーバーへ接続")});
    }
    setWindowTitle(caption);
    setWindowIcon(KOAApplicationIcon());

    // From here on the news panel can tell read from unread. While this list is null, items are
    // drawn plainly and the read timer marks nothing.
    FReadEndNotices = std::make_unique<QStringList>();
    connect(KOAContentRichEdit, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { RichEditWndProc(link); });

    // At most one link panel appears, and none for an association other than these two or when
    // FValidExec is false.
    if (VersionCom->FValidExec) {
        KOAURLCategoryPanel->setVisible(VersionCom->FOrganization == orzKoamura);
        MizURLCategoryPanel->setVisible(VersionCom->FOrganization == orzMizunara);
    }

    if (VersionCom->FisJHKSystem) {
        if (!VersionCom->IsExtend_BDE_NOT_CHK_VERUP(FTDBConnect->FMainCon)) {
            FTDBComJHK->AlterCol_BDE_NOT_CHK_VERUP();
            uiServices().messageBox(
                UiServices::Box::Information,
                QStringLiteral("バージョンアップがあるかチェックしたくない施術者がいる場合、\r\n左"
                               "上の三をクリック→「バージョンチェック対象外設定」を行ってください"
                               "。"));
        }
        KOABdeNotChkVerupAction->setVisible(true);
    }

    const std::pair<QToolButton*, QAction*> buttons[] = {
        {KOAVersionUpButton, KOAVersionUpAction},
        {KOAJuseiApplicationButton, KOAJuseiApplicationAction},
        {KOAKoaPlusAppliocatonButton, KOAKoaPlusAppliocatonAction},
        {KOAReceiptApplicationButton, KOAReceiptApplicationAction},
        {KOASinkyuApplicationButton, KOASinkyuApplicationAction},
        {KOAJHKApplicationButton, KOAJHKApplicationAction},
        {KoaFileExitButton, KoaFileExitAction}};
    // Each button shows its action's text with the shortcut on a second line; without a shortcut
    // that line stays empty.
    for (const auto& [button, action] : buttons)
        button->setText(action->text() + u'\n' +
                        action->shortcut().toString(QKeySequence::NativeText));

    // On a FisJHKSystem installation the receipt button needs both FisJuserExists and the program
    // file. In the other branch the file is not tested here, so a missing program shows up as
    // launchApplication's message on the click.
    if (VersionCom->FisJHKSystem) {
        if (VersionCom->FisJuserExists && programExists(receiptProgram))
            KOAReceiptApplicationButton->setVisible(true);
        KOAJHKApplicationButton->setVisible(true);
    } else {
        if (VersionCom->FisJuserExists) {
            KOAJuseiApplicationButton->setVisible(true);
            KOAKoaPlusAppliocatonAction->setVisible(true);
            KOAReceiptApplicationButton->setVisible(true);
        }
        if (VersionCom->FisHuserExists)
            KOASinkyuApplicationButton->setVisible(true);
    }

    KOACopyFile(homeFile(QStringLiteral("bin"), QStringLiteral("KOAUpdate.exe")),
                KOAPathJoin(KOAGetHomeDirectory(), QStringLiteral("KOAUpdate.exe")));
    // The news is read once the handler of the check has returned. This first check is also the
    // one that can use the internet result handed to the constructor.
    KOAVersionCheckAction->trigger();
    KOANewsReadActionExecute();
}

// An empty setting means the normal server. The comparison is exact, so an address that differs
// from the default only by a trailing slash or by case already counts as a development server.
bool TKOAMainForm::IsDevelopServer() const {
    const QString robots = KOAReadSetting(KOASetting::RobotsUrl);
    return !robots.isEmpty() && robots != QString::fromLatin1(KOA_DEFAULT_ROBOTS_URL);
}

// Both modes start a program of the same name, from different folders: "J" takes the one under
// JUDO_SYSTEM_FOLDER, "H" the one under ACUPUNCTURE_SYSTEM_FOLDER. Any other mode, or no
// VersionCom, gives an empty path, which launchApplication answers with the missing-program
// message.
QString TKOAMainForm::GetSinkyuExePath() const {
    if (VersionCom && VersionCom->FJHMode == u"J")
        return QString::fromUtf8(JUDO_SYSTEM_FOLDER) + QStringLiteral("\\HRKMAIN.exe");
    if (VersionCom && VersionCom->FJHMode == u"H")
        return QString::fromUtf8(ACUPUNCTURE_SYSTEM_FOLDER) + QStringLiteral("\\HRKMAIN.exe");
    return {};
}

// ---- Window events ----

void TKOAMainForm::FormShow() {
    ForceForegroundWindow(this);
}

// The null pointers left here tell the news methods that the window has closed: they test for null
// before using either list.
void TKOAMainForm::FormClose() {
    FReadEndNotices.reset();
    cCSVDispIndexList.reset();
}

void TKOAMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They must not force the window to the foreground again.
    if (event->spontaneous())
        return;
    // A second launcher finds the window only once it is shown: one that is still being created,
    // or never shown after a failed connection, is not restored.
    if (!m_registered)
        m_registered = platform::registerWindowClass(QStringLiteral("TKOAMainForm"),
                                                     [form = QPointer<TKOAMainForm>(this)] {
                                                         if (form)
                                                             form->restoreAndRaise();
                                                     });
    FormShow();
}

void TKOAMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Stopped before FormClose, because its tick works on the lists released there.
    KOANewSelectTimer->stop();
    FormClose();
}

bool TKOAMainForm::event(QEvent* event) {
    // Returning true keeps QMainWindow from showing the hint as a temporary status bar message; it
    // goes to the panel label instead. An empty tip clears the label.
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TKOAMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The widget test must come before the cast, since the application's filter also sees objects
    // that are not widgets. Comparing window() leaves the wheel in dialogs alone.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        FormMouseWheel(
            QApplication::widgetAt(static_cast<QWheelEvent*>(event)->globalPosition().toPoint()),
            static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Climbs from the widget under the mouse through its parents until it meets one of the three menu
// panels; a null target ends the loop at once. Turning the wheel away from the user gives a
// positive delta and scrolls up: at value 300, a delta of 120 gives 180. The scroll bar keeps the
// result within its range.
void TKOAMainForm::FormMouseWheel(QWidget* target, int wheelDelta) {
    QScrollBar* bar = KOACategoryPanelGroup->verticalScrollBar();
    bool overMenu = false;
    for (QWidget* w = target; w && !overMenu; w = w->parentWidget())
        overMenu =
            w == KOAURLCategoryPanel || w == MizURLCategoryPanel || w == KOAMenuCategoryPanel;
    if (overMenu && bar->isVisible())
        bar->setValue(bar->value() - wheelDelta);
}

void TKOAMainForm::ApplicationHint(const QString& hint) {
    KOAMainStatusPanel->setText(hint);
}

// Whatever arrives here is handed to the shell, so the limit to web and mail links rests on
// linkedHtml, which builds the notice's anchors.
void TKOAMainForm::RichEditWndProc(const QUrl& link) {
    KOAShellExecute(link.toString(), QString());
}

// ---- Menu ----

void TKOAMainForm::KOAMainMenuImageClick() {
    KOASplitViewOpenActionExecute();
}

void TKOAMainForm::KOASplitViewOpenActionExecute() {
    if (m_splitOpen) {
        KOALog(llInfo, {QStringLiteral("【操作】メイン画面-メニューを閉じる")});
    } else {
        KOALog(llInfo, {QStringLiteral("【操作】メイン画面-メニューを開く")});
    }
    // The state flips before the timer starts, because stepSplitView takes its target from it. A
    // click in mid-movement simply turns the menu round from its present width.
    m_splitOpen = !m_splitOpen;
    m_splitAnimation->start();
}

// One timer tick moves the menu by up to 40 pixels. Opening from 0 gives 40, 80, 120, 160, 200 and
// 210; closing from 210 gives 170, 130, 90, 50, 10 and 0. The min and max make the last step land
// exactly on the target, which the comparison that stops the timer needs.
void TKOAMainForm::stepSplitView() {
    const int target = m_splitOpen ? 210 : 0;
    const int width = KOASplitView->width();
    const int next = m_splitOpen ? std::min(target, width + 40) : std::max(target, width - 40);
    KOASplitView->setFixedWidth(next);
    if (next == target) {
        m_splitAnimation->stop();
        KOASplitViewClosed();
    }
}

void TKOAMainForm::KOASplitViewClosed() {
    for (QWidget* child : KOAContentPanel->findChildren<QWidget*>()) {
        child->repaint();
        child->update();
    }
    // Word-wrapping labels lay themselves out again for the new width.
    for (QLabel* label : {KOAContentSubTitleLabel, KOAContentTitleLabel})
        label->setText((label->text() + u' ').trimmed());
}

// ---- Actions ----

void TKOAMainForm::launchApplication(QToolButton* button, const QString& program,
                                     const QString& logFormat, const QString& missingText) {
    // The key of a hidden button's action does nothing either.
    if (button->isHidden())
        return;
    // Logged before the file is looked for, so failed attempts leave a trace too. An empty path
    // appears as empty brackets.
    KOALog(llInfo, {logFormat.arg(program)});
    if (!programExists(program)) {
        uiServices().messageBox(UiServices::Box::Error, missingText);
        return;
    }
    KOAShellExecute(program, QString());
}

void TKOAMainForm::KOAJuseiApplicationActionExecute() {
    launchApplication(KOAJuseiApplicationButton,
                      QString::fromUtf8(JUDO_SYSTEM_FOLDER) + QStringLiteral("\\SJMAIN.exe"),
                      QStringLiteral("【操作】メイン画面-柔整レセコン起動(%1)"),
                      QStringLiteral("柔整システムがありません。"));
}

void TKOAMainForm::KOAKoaPlusAppliocatonActionExecute() {
    launchApplication(KOAKoaPlusAppliocatonButton,
                      QStringLiteral("C:\\アサギシステムプラス\\KoaPlus.exe"),
                      QStringLiteral("【操作】メイン画面-アサギプラス起動(%1)"),
                      QStringLiteral("アサギプラスがありません。"));
}

void TKOAMainForm::KOAReceiptApplicationActionExecute() {
    launchApplication(KOAReceiptApplicationButton, receiptProgram,
                      QStringLiteral("【操作】メイン画面-簡易領収証起動(%1)"),
                      QStringLiteral("簡易領収証発行がありません。"));
}

void TKOAMainForm::KOASinkyuApplicationActionExecute() {
    launchApplication(KOASinkyuApplicationButton, GetSinkyuExePath(),
                      QStringLiteral("【操作】メイン画面-鍼灸レセコン起動(%1)"),
                      QStringLiteral("鍼灸システムがありません。"));
}

void TKOAMainForm::KOAJHKApplicationActionExecute() {
    launchApplication(KOAJHKApplicationButton, QStringLiteral("C:\\sejutsusya\\SWMAIN.exe"),
                      QStringLiteral("【操作】メイン画面-切替システム起動(%1)"),
                      QStringLiteral("切替システムがありません。"));
}

void TKOAMainForm::KoaFileExitActionExecute() {
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-終了")});
    // Closing this way passes through closeEvent, which stops the read timer and releases the
    // lists.
    close();
}

void TKOAMainForm::HelpAboutActionExecute() {
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-バージョン情報表示")});
    KOAShowVersionDialog();
}

void TKOAMainForm::KOABdeNotChkVerupActionExecute() {
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-バージョンチェック対象外設定")});
    {
        // The block destroys the dialog before the version check starts.
        TFPGJHKNotCheckVerup dialog(this);
        dialog.exec();
    }
    // The check runs again however the dialog was closed, as its result is not looked at.
    KOAVersionCheckAction->trigger();
}
