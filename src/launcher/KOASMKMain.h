#pragma once

#include "common/Settings.h"
#include "launcher/KOASMKWidgets.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <future>
#include <memory>

class QAction;
class QScrollArea;
class QStatusBar;
class QTextBrowser;
class QTimer;
class QActionEvent;
class QPushButton;
class QVBoxLayout;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QStyleOptionViewItem;

// The launcher's one window. Once shown it is registered under the window class "TKOAMainForm", so
// that a second launcher can restore and raise it. Creating it finishes the launcher's start-up:
// database modules, version-up engine, connections, buttons and links, updater copy, version check
// and news. The program calls EndModuleVerup and releases the engine and the database modules after
// it. `internet`, when given, is an internet check already under way, which the first version check
// takes in place of its own.
class TKOAMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TKOAMainForm(QWidget* parent = nullptr, std::future<bool> internet = {});
    ~TKOAMainForm() override;

    void restoreAndRaise();

    // Title and menu.
    TKOAPanel* KOATitlePanel;
    TKOAPanel* KOAMainMenuImage;
    QWidget* KOASplitView;
    QScrollArea* KOACategoryPanelGroup;
    QWidget* KOAURLCategoryPanel;
    QWidget* MizURLCategoryPanel;
    QWidget* KOAMenuCategoryPanel;
    TKOAActionToolBar* KOAURLActionToolBar;
    TKOAActionToolBar* MizURLActionToolBar;
    TKOAActionToolBar* KOAMenuActionToolBar;

    // News.
    QWidget* KOAMainPanel;
    QTreeWidget* KOAZNewsListView;
    QWidget* KOAContentPanel;
    QLabel* KOAContentDateLabel;
    QLabel* KOAContentTitleLabel;
    QLabel* KOAContentSubTitleLabel;
    QTextBrowser* KOAContentRichEdit;

    // Function buttons, left to right.
    QToolButton* KOAVersionUpButton;
    QToolButton* KOAJuseiApplicationButton;
    QToolButton* KOAKoaPlusAppliocatonButton;
    QToolButton* KOAReceiptApplicationButton;
    QToolButton* KOASinkyuApplicationButton;
    QToolButton* KOAJHKApplicationButton;
    QToolButton* KoaFileExitButton;

    QStatusBar* KOAMainStatusBar;
    QLabel* KOAMainStatusPanel; // the status bar's one panel

    // Non-visual parts.
    QTimer* KOANewSelectTimer;

    // Actions.
    QAction* KOAVersionUpAction;
    QAction* KOAJuseiApplicationAction;
    QAction* KOAKoaPlusAppliocatonAction;
    QAction* KOAReceiptApplicationAction;
    QAction* KOASinkyuApplicationAction;
    QAction* KOAJHKApplicationAction;
    QAction* KoaFileExitAction;
    QAction* HelpAboutAction;
    QAction* KOABdeNotChkVerupAction;
    QAction* KOANewsSelectAction;
    QAction* KOAVersionCheckAction;

    // Links.
    QAction* KOAHelpHomepageAction;
    QAction* KOAHelpReceMovieHomepageAction;
    QAction* KoaHelpKoaInformationHomepageAction;
    QAction* KOAHelpQAHomepageAction;
    QAction* KOAHelpHenreiFusenAHomepageAction;
    QAction* KOAHelpHenreiFusenBHomepageAction;
    QAction* KOAHelpHenreiFusenCHomepageAction;
    QAction* KOAHelpDownloadHomepageAction;
    QAction* KoaVerupInfoHomepageAction;
    QAction* KOAHelpProcedureHomepageAction;
    QAction* KOAHelpTHomepageAction;
    QAction* MizHelpHomepageAction;
    QAction* MizHelpInfoHomepageAction;
    QAction* MizHelpMizInformationHomepageAction;
    QAction* MizHelpDownloadHomepageAction;
    QAction* MizVerupInfoHomepageAction;
    QAction* MizHaelpProcedureHomepageAction;
    QAction* MizHelpProcedureHomepageAction;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormMouseWheel(QWidget* target, int wheelDelta);
    void KOAMainMenuImageClick();
    void KOASplitViewClosed();
    bool isSplitViewOpen() const { return m_splitOpen; }

    // Launch and menu actions.
    void KOAJuseiApplicationActionExecute();
    void KOAKoaPlusAppliocatonActionExecute();
    void KOAReceiptApplicationActionExecute();
    void KOASinkyuApplicationActionExecute();
    void KOAJHKApplicationActionExecute();
    void KoaFileExitActionExecute();
    void HelpAboutActionExecute();
    void KOABdeNotChkVerupActionExecute();
    void KOASplitViewOpenActionExecute();

    // News panel (KOASMKNews.cpp).
    void KOANewsReadActionExecute();
    void KOANewsSelectActionExecute();
    void KOAZNewsListViewSelectItem();
    void KOAZNewsListViewCustomDrawItem(QTreeWidgetItem* item, QStyleOptionViewItem& option) const;
    void KOANewSelectTimerTimer();
    // The three filters: distribution start, association, prefectures.
    bool IsNewsTarget(const QStringList& row) const;

    // Version check and version-up (KOASMKVersion.cpp)
    void KOAVersionCheckActionExecute();
    void KOAVersionUpActionExecute();

private:
    bool IsVersionUpExists(bool& failed);
    bool CheckVersionUp(const QString& jhKbn, int version, bool& failed, const QString& bdeNo,
                        const QString& exePath);
    void setTitleState(const QColor& colour, const QString& caption);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildActions();
    void buildMenu();
    using Handler = void (TKOAMainForm::*)();
    QAction* newAction(const QString& caption, const QString& hint, Handler handler,
                       const QIcon& icon = {}, const QKeySequence& shortcut = {});
    QAction* newLink(const QString& entry, const QString& hint, KOASetting site,
                     const QString& path, const QIcon& icon = {});
    QToolButton* newButton(QAction* action);
    void launchApplication(QToolButton* button, const QString& program, const QString& logFormat,
                           const QString& missingText);
    void ApplicationHint(const QString& hint);
    void RichEditWndProc(const QUrl& link);
    bool IsDevelopServer() const;
    QString GetSinkyuExePath() const;
    void stepSplitView();

    // News panel (KOASMKNews.cpp).
    void UpdateUnreadCaption();
    int GetUnreadCount() const;
    bool IsUnreadNews(QTreeWidgetItem* item) const;
    static QString newsKey(QTreeWidgetItem* item);
    QTreeWidgetItem* selectedNotice() const;

    QList<QStringList> cCSV;
    std::unique_ptr<QList<int>> cCSVDispIndexList;
    std::unique_ptr<QStringList> FReadEndNotices;
    QTreeWidgetItem* m_shownNotice = nullptr; // the notice in the content panel

    std::future<bool> m_internet;
    bool m_splitOpen = false;
    bool m_registered = false;
    QTimer* m_splitAnimation;
};
