// The version check of the title panel and the version-up that runs the updater and then the
// claims systems' own updater.
#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/UiServices.h"
#include "db/DBComBase.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "db/DBQuery.h"
#include "launcher/KOASMKMain.h"
#include "launcher/PGJHKVerupList.h"
#include "ui/WidgetUi.h"
#include "versionup/VersionUpCom.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QScopeGuard>

namespace {

const char PRODUCT_NAME[] = "ソラメク";
// Used both as title captions and, through CheckVersionUp, in the log, so the two carry the same
// wording.
const char VERUP_EXISTS[] = "アプリケーションのバージョンアップがあります。";
const char VERUP_FAILED[] =
    "バージョンアップが失敗しています。もう一度バージョンアップを実行してください。";

// Both parts go into one arg call, which fills the places in a single pass, so a percent sign in
// the message is not taken for another place.
QString productWith(const QString& message) {
    return QStringLiteral("%1 - %2").arg(QString::fromUtf8(PRODUCT_NAME), message);
}

// The result code of the updater run that started us; 0 without one or when it is no number.
int updaterResultCode() {
    bool ok = false;
    // Entry 0 is the program itself. A missing entry 1 gives an empty string, which toInt refuses,
    // so a start with "101" yields 101 and one with "abc" yields 0.
    const int code = QCoreApplication::arguments().value(1).toInt(&ok);
    return ok ? code : 0;
}

} // namespace

void TKOAMainForm::setTitleState(const QColor& colour, const QString& caption) {
    KOATitlePanel->setColor(colour);
    KOATitlePanel->setCaption(caption);
    KOATitlePanel->setToolTip(KOATitlePanel->caption());
}

// The first condition that holds decides the title, in the order connection, valid practitioner,
// updater result, installed claims system. Only the claims-system branch asks IsVersionUpExists
// and can switch the version-up on again.
void TKOAMainForm::KOAVersionCheckActionExecute() {
    // Switched off before anything can fail, so the branches that only report a problem, and an
    // exception from the database, leave the version-up unavailable.
    KOAVersionUpAction->setEnabled(false);
    const int resultCode = updaterResultCode();
    // A future gives its result once. The first check collects it, waiting if need be; after get()
    // the future is no longer valid, so later checks ask KOAIsInternet afresh.
    const bool internet = m_internet.valid() ? m_internet.get() : KOAIsInternet();
    if (!internet) {
        const QString caption = QStringLiteral("インターネットに接続されておりません。");
        setTitleState(Qt::red, caption);
        KOALog(llWarn, {QStringLiteral("【イベント】メイン画面-%1").arg(caption)});
    } else if (!VersionCom->FValidExec) {
        setTitleState(Qt::red, VersionCom->FOrganization == orzNone
                                   ? QStringLiteral("団体が不明です。")
                                   : QStringLiteral("有効な施術者が存在しません。"));
    } else if (resultCode != 0) {
        // Code 101 has its own text; another nonzero code, say 5, gets the advice to restart. The
        // program's arguments stay the same while it runs, so a nonzero code also keeps later
        // checks from comparing versions until a restart.
        const QString caption =
            resultCode == 101
                ? QStringLiteral("データ設定に失敗しました。サポート先に連絡してください。")
                : QStringLiteral("インターネット接続を確認のうえ、ソラメクを再起動してください。");
        setTitleState(Qt::red, caption);
        KOALog(llWarn,
               {QStringLiteral("【イベント】メイン画面-%1(%2)").arg(caption).arg(resultCode)});
    } else if (VersionCom->FisJuserExists || VersionCom->FisHuserExists) {
        // This only chooses between the two captions; whether the version-up is enabled depends on
        // the return value alone.
        bool failed = false;
        const bool pending = IsVersionUpExists(failed);
        KOAVersionUpAction->setEnabled(pending);
        if (pending)
            setTitleState(Qt::red,
                          productWith(QString::fromUtf8(failed ? VERUP_FAILED : VERUP_EXISTS)));
        else
            // The check also runs while a version-up keeps the window disabled, whose own
            // highlight is grey.
            setTitleState(palette().color(QPalette::Active, QPalette::Highlight),
                          QString::fromUtf8(PRODUCT_NAME));
    } else {
        const QString message = QStringLiteral("レセコンがインストールされておりません。");
        setTitleState(Qt::red, productWith(message));
        KOALog(llWarn, {QStringLiteral("【イベント】メイン画面-%1").arg(message)});
    }
}

// Returns at the first pending system, so failed describes that one and later users are not looked
// at. With the switching system the users are checked in their own folders from BDE_CONT; without
// it only user "01" is checked.
bool TKOAMainForm::IsVersionUpExists(bool& failed) {
    failed = false;
    const int judoTarget = KOAGetVersionIntegerFrom(VersionCom->FVerIni.JVersion);
    const int acupunctureTarget = KOAGetVersionIntegerFrom(VersionCom->FVerIni.HVersion);
    if (VersionCom->FisJHKSystem) {
        TDBQuery BdeTB(&FTDBConnect->FJHKCon);
        // Declared after the query, so it is destroyed before it on each way out, the early
        // returns included.
        CloseOnExit closer{BdeTB};
        // The order matters when a number has several rows: the search below stops at the first
        // match, which is the row with the lowest BDE_REC_NO.
        BdeTB.setSql(QStringLiteral("SELECT BDE_NO, BDE_DIR, BDE_NOT_CHK_VERUP FROM BDE_CONT "
                                    "ORDER BY BDE_NO, BDE_REC_NO"));
        BdeTB.open();
        for (const TVerupUser& user : std::as_const(*VersionCom->FAllUserList)) {
            // The search starts from the top for each user, so the user list need not be in the
            // table's order.
            BdeTB.first();
            while (!BdeTB.eof() && BdeTB.fields(0).asString() != user.bde_no)
                BdeTB.next();
            // A user without a row has no known folder, and a nonzero BDE_NOT_CHK_VERUP, the
            // column TFPGJHKNotCheckVerup works on, leaves the user out.
            if (BdeTB.eof() || BdeTB.fields(2).asInteger() != 0)
                continue;
            // The file names below bring their own backslash, so the folder must not end in one.
            const QString folder = WithoutTrailingDelimiter(BdeTB.fields(1).asString());
            if (user.isJUse && CheckVersionUp(QStringLiteral("J"), judoTarget, failed, user.bde_no,
                                              folder + QStringLiteral("\\SJMAIN.exe")))
                return true;
            if (user.isHUse &&
                CheckVersionUp(QStringLiteral("H"), acupunctureTarget, failed, user.bde_no,
                               folder + QStringLiteral("\\HRKMAIN.exe")))
                return true;
        }
        return false;
    }
    const TVerupUser main = VersionCom->GetUserData(QStringLiteral("01"));
    bool result = false;
    if (main.isJUse)
        result =
            CheckVersionUp(QStringLiteral("J"), judoTarget, failed, main.bde_no,
                           QString::fromUtf8(JUDO_SYSTEM_FOLDER) + QStringLiteral("\\SJMAIN.exe"));
    // Skipped once the first system is pending: CheckVersionUp resets failed on entry, so a second
    // call would lose the first one's answer.
    if (!result && main.isHUse)
        result = CheckVersionUp(QStringLiteral("H"), acupunctureTarget, failed, main.bde_no,
                                GetSinkyuExePath());
    return result;
}

// Two things count as pending: a program file older than the target version, and, when the file is
// new enough, a last VersionInfo row marked as failed. Only the second sets failed, so the caller
// can ask the user to repeat the run.
bool TKOAMainForm::CheckVersionUp(const QString& jhKbn, int version, bool& failed,
                                  const QString& bdeNo, const QString& exePath) {
    failed = false;
    const QString discipline = jhKbn == u"J" ? QStringLiteral("柔整") : QStringLiteral("鍼灸");
    const QString practitioner =
        VersionCom->FisJHKSystem ? QStringLiteral("(BDE番号：%1)").arg(bdeNo) : QString();
    const int installed = KOAGetVersionIntegerFrom(KOAGetFileVersionInfo(exePath, veFileVersion));
    // The call with three texts fills %1 to %3 together and the numbers then take %4 and %5, so
    // installed 100 and target 120 are logged as "100→120" after the discipline.
    const auto logPending = [&](const char* message) {
        KOALog(llInfo, {QStringLiteral("【イベント】メイン画面-%1%2(%3 %4→%5)")
                            .arg(QString::fromUtf8(message), practitioner, discipline)
                            .arg(installed)
                            .arg(version)});
    };
    // An equal version is not pending here; it goes on to the failure record below.
    if (installed < version) {
        logPending(VERUP_EXISTS);
        return true;
    }
    TDBQuery ComQry(&FTDBConnect->FMainCon);
    CloseOnExit closer{ComQry};
    FTDBComBase->SelAnyTableData(ComQry, GetBdeDatabaseName(bdeNo), QStringLiteral("VersionInfo"),
                                 QStringLiteral("REC_NO"));
    ComQry.open();
    if (ComQry.recordCount() == 0)
        return false;
    // Only the last row counts, so a failure followed by a row without the mark is no longer
    // reported.
    ComQry.last();
    if (ComQry.fieldByName(QStringLiteral("V_FAIL")).asString() != QString::fromUtf8("失敗"))
        return false;
    failed = true;
    logPending(VERUP_FAILED);
    return true;
}

// Runs in fixed steps: choice of practitioners (switching system only), confirmation,
// KOAUpdate.exe, then JHUPD.exe if the first ended with 0, and at last a new check. A refusal in
// the first two steps returns with the window and title unchanged.
void TKOAMainForm::KOAVersionUpActionExecute() {
    if (!KOAVersionUpAction->isEnabled())
        return;
    if (VersionCom->FisJHKSystem) {
        int result = QDialog::Rejected;
        {
            TFMJHKVerupList dialog(this);
            // Must be set before exec(), since the list picks its colours from it when shown.
            dialog.FJHMode =
                VersionCom->FOrganization == orzKoamura ? QStringLiteral("J") : QStringLiteral("H");
            result = dialog.exec();
        }
        if (result != QDialog::Accepted)
            return;
        // The choice lives on in "BDE_VERUP"; the list itself is not used from here on.
        VersionCom->FVerupUserList->clear();
    }
    if (uiServices().messageBox(UiServices::Box::Confirmation,
                                QStringLiteral("システムのバージョンアップを実施しますか？")) !=
        UiServices::Yes) {
        KOALog(llInfo,
               {QStringLiteral("【操作】メイン画面-バージョンアップがキャンセルされました。")});
        return;
    }
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-バージョンアップを実行します。")});
    // Keeps the user from starting anything else in this window while the programs run. The guard
    // that enables it again is made only near the end, so a return added before that would leave
    // the window disabled.
    setEnabled(false);
    setTitleState(Qt::black, productWith(QStringLiteral("バージョンアップを実施しています・・・")));

    // The programs' paths in quotes: a home folder may have blanks, and neither the program nor
    // its working folder may then be taken from the first word.
    const QString home = KOAGetHomeDirectory();
    // Zero is the only result that lets the second program start; another value is shown as a
    // failed download and logged with the number.
    const int updater =
        KOACreateProcess(QStringLiteral("\"%1\" %2 %3")
                             .arg(KOAPathJoin(home, QStringLiteral("KOAUpdate.exe")),
                                  QStringLiteral("/f"), QStringLiteral("/n")),
                         5);
    if (updater != 0) {
        const QString text = QStringLiteral(
            "アップデートプログラムのダウンロードに失敗しました。サポート先に連絡してください。");
        uiServices().messageBox(UiServices::Box::Error, text);
        KOALog(llError, {QStringLiteral("【イベント】メイン画面-%1(%2)").arg(text).arg(updater)});
    } else {
        const int code =
            KOACreateProcess(u'"' +
                                 KOAPathJoin(KOAPathJoin(home, QStringLiteral("VQR_JH_M")),
                                             QStringLiteral("JHUPD.exe")) +
                                 u'"',
                             5);
        ForceForegroundWindow(this);
        if (code == 0) {
            KOALog(llInfo,
                   {QStringLiteral("【イベント】メイン画面-%1")
                        .arg(QStringLiteral("システムのバージョンアップが完了しました。"))});
        } else if (code == 2) {
            // Code 2 is only logged, without a message box; other nonzero codes get both.
            KOALog(llWarn, {QStringLiteral("【イベント】メイン画面-%1")
                                .arg(QStringLiteral(
                                    "システムが起動中のためバージョンアップ出来ませんでした。"))});
        } else {
            const QString text = QStringLiteral("システムのバージョンアップでエラーが発生しました。"
                                                "\r\nサポート先に連絡してください。「%1」")
                                     .arg(code);
            uiServices().messageBox(UiServices::Box::Error, text);
            KOALog(llError, {QStringLiteral("【イベント】メイン画面-"), text});
        }
    }
    // A database error of the check goes on to the application's handler, to a usable window.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    // Replaces the "in progress" title and sets the version-up's state from what is installed now.
    // The guard runs after this call, so the window is still disabled during the check.
    KOAVersionCheckAction->trigger();
}
