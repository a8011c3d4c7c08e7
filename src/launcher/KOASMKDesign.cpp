// The window's design-time state: its actions and links, its controls and the menu.
#include "common/KOACommon.h"
#include "common/Settings.h"
#include "launcher/KOASMKMain.h"
#include "versionup/VersionUpCom.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Ideographic spaces and a blank in front of an indented entry.
const QString indent = QStringLiteral("\u3000\u3000 ");

// Where Tahoma has no glyph (all Japanese text) the IPA Gothic takes over.
QFont windowFont(int pixelSize, bool bold = false) {
    // The size is set in pixels rather than points, so the text keeps its fit in the fixed sizes
    // used below, such as the 41-pixel title panel and the 105 by 69 buttons.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Drawn rather than taken from the style: the style's icons go through the desktop's icon theme,
// whose lookup costs more than the rest of the window's construction.
QIcon tileIcon(const QString& symbol, const QColor& colour) {
    // The tile is 30 by 30 from (1, 1), which leaves a clear rim of one pixel in the 32 by 32
    // pixmap for the smoothed edge.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // The tile was filled without a pen so that it has no outline. Text is drawn with the pen, so
    // the symbol would not appear without this one.
    painter.setPen(Qt::white);
    painter.setFont(windowFont(20, true));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, symbol);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(pixmap);
}

// The menu image: three bars.
QPixmap menuPixmap(const QColor& color) {
    // The bars are centred: 12 pixels stay free on either side of their width of 24, and they fill
    // rows 8 to 10, 15 to 17 and 22 to 24, whose middle, 16, is that of the 33 rows. A new size
    // must also go into the geometry of KOAMainMenuImage.
    QPixmap pixmap(48, 33);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int y : {8, 15, 22})
        painter.fillRect(12, y, 24, 3, color);
    return pixmap;
}

// The link entries: the action, its entry as the menu shows it, its hint, the setting of the
// site's host (so a moved site needs no new program) and the path; the first entry of each site and
// the supplier's show image 6.
struct Link {
    // A pointer to member, because the table exists without any window; buildActions resolves it
    // against its own window and stores the new action there.
    QAction* TKOAMainForm::*action;
    const char16_t* entry;
    const char16_t* hint;
    KOASetting site;
    const char* path;
    bool image;
};

// The spaces in front of an entry are its indentation in the menu, and newLink takes them off
// again for the caption. Each path starts with a slash and is appended to the site setting as it
// is, so the setting has to end without one. The order of the rows does not matter to the menu,
// which buildMenu lists for itself.
const Link links[] = {
    {&TKOAMainForm::KOAHelpHomepageAction, u"カナリエ協同組合",
     u"カナリエ協同組合ホームページ|カナリエ協同組合のホームページを表示します。",
     KOASetting::KoaSite, "/", true},
    {&TKOAMainForm::KOAHelpReceMovieHomepageAction, u"\u3000\u3000 レセコン動画",
     u"レセコン動画|レセコン動画のホームページを表示します。", KOASetting::VideoSite,
     "/showcase/koamura-support", false},
    {&TKOAMainForm::KoaHelpKoaInformationHomepageAction, u"\u3000\u3000 カナリエインフォメーション",
     u"カナリエインフォメーション|カナリエインフォメーションに関するホームページを表示します。",
     KOASetting::KoaSite, "/koamurakai_info/", false},
    {&TKOAMainForm::KOAHelpQAHomepageAction, u"\u3000\u3000 Ｑ＆Ａ",
     u"Ｑ＆Ａ|よくある質問のホームページを表示します。", KOASetting::KoaSite, "/questions/", false},
    {&TKOAMainForm::KOAHelpHenreiFusenAHomepageAction,
     u"\u3000\u3000\u3000 返戻付箋(A)\u3000見方・修正方法",
     u"返戻付箋(A)|返戻付箋(A)のホームページを表示します。", KOASetting::KoaSite, "/henrei/#A",
     false},
    {&TKOAMainForm::KOAHelpHenreiFusenBHomepageAction,
     u"\u3000\u3000 \u3000返戻付箋(B)\u3000見方・修正方法",
     u"返戻付箋(B)|返戻付箋(B)のホームページを表示します。", KOASetting::KoaSite, "/henrei/#B",
     false},
    {&TKOAMainForm::KOAHelpHenreiFusenCHomepageAction,
     u"\u3000\u3000 \u3000返戻付箋(C)\u3000見方・修正方法",
     u"返戻付箋(C)|返戻付箋(C)のホームページを表示します。", KOASetting::KoaSite, "/henrei/#C",
     false},
    {&TKOAMainForm::KOAHelpDownloadHomepageAction, u"\u3000\u3000 ダウンロード",
     u"ダウンロード|ダウンロードに関するホームページを表示します。", KOASetting::KoaSite,
     "/category/member/download/", false},
    {&TKOAMainForm::KoaVerupInfoHomepageAction, u"\u3000\u3000 バージョンアップ対応情報",
     u"バージョンアップ対応情報|レセコンのバージョンアップ内容に関するホームページを表示します。",
     KOASetting::KoaSite, "/revezor_verup_info/", false},
    {&TKOAMainForm::KOAHelpProcedureHomepageAction, u"\u3000\u3000 専用フォーム",
     u"専用フォーム|"
     u"専用フォーム（レセプト返戻依頼、明細書再発行、施術所移転、送付先・時間変更など）のホームペー"
     u"ジを表示します。",
     KOASetting::KoaSite, "/procedure/", false},
    {&TKOAMainForm::KOAHelpTHomepageAction, u"レセ用紙／医療用品購入",
     u"ルリハ株式会社|ルリハ株式会社のホームページを表示します。", KOASetting::SupplierSite, "/",
     true},
    {&TKOAMainForm::MizHelpHomepageAction, u"ミズナラ協同組合",
     u"ミズナラ協同組合ホームページ|ミズナラ協同組合のホームページを表示します。",
     KOASetting::MizSite, "/", true},
    {&TKOAMainForm::MizHelpInfoHomepageAction, u"\u3000\u3000 お知らせ",
     u"お知らせ|お知らせホームページを表示します。", KOASetting::MizSite, "/menberct/information/",
     false},
    {&TKOAMainForm::MizHelpMizInformationHomepageAction, u"\u3000\u3000 ミズナラインフォメーション",
     u"ミズナラインフォメーション|ミズナラインフォメーションに関するホームページを表示します。",
     KOASetting::MizSite, "/member/mizunarakai_info/", false},
    {&TKOAMainForm::MizHelpDownloadHomepageAction, u"\u3000\u3000 各種ダウンロード",
     u"各種ダウンロード|各種ダウンロードに関するホームページを表示します。", KOASetting::MizSite,
     "/menberct/downlord/", false},
    {&TKOAMainForm::MizVerupInfoHomepageAction, u"\u3000\u3000 バージョンアップ対応情報",
     u"バージョンアップ対応情報|レセコンのバージョンアップ内容に関するホームページを表示します。",
     KOASetting::MizSite, "/member/receecom_verup_info/", false},
    {&TKOAMainForm::MizHaelpProcedureHomepageAction, u"\u3000\u3000 講習会情報",
     u"講習会情報|講習会に関するホームページを表示します。", KOASetting::MizSite,
     "/category/class/", false},
    {&TKOAMainForm::MizHelpProcedureHomepageAction, u"\u3000\u3000 専用フォーム",
     u"専用フォーム|"
     u"専用フォーム（支払明細書・収入内訳再発行依頼、レセプト返戻依頼、レセプト明細再発行依頼など）"
     u"のホームページを表示します。",
     KOASetting::MizSite, "/menberct/form/", false},
};

// The news list draws its items through the window, which knows which are unread, and separates
// them by grid lines.
class NewsItemDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent and so deletes it; a view does not take ownership of its
    // delegate.
    NewsItemDelegate(const TKOAMainForm* form, QTreeWidget* list)
        : QStyledItemDelegate(list), m_form(form), m_list(list) {}

    // The base class draws the item and, on the way, calls initStyleOption below, which brings in
    // the window's changes. The grid line comes last so that the item's background cannot cover
    // it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The view uses the same painter for the next items, so the pen must not stay changed.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    // Runs for measuring an item as well as for painting it, so what the window changes here can
    // also affect the row height. The base class must go first: it fills the option from the model
    // and would overwrite earlier changes.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The Windows style paints the selection of an inactive window in its own pale grey,
        // whatever the palette says: the selected notice is drawn as in an active one.
        if (option->state & QStyle::State_Selected) {
            option->state |= QStyle::State_Active;
            option->palette.setCurrentColorGroup(QPalette::Active);
        }
        // The row number alone finds the item, which holds only while the list is flat; with child
        // items, a child's row would pick an unrelated top-level item. A row without an item keeps
        // the plain look.
        if (QTreeWidgetItem* item = m_list->topLevelItem(index.row()))
            m_form->KOAZNewsListViewCustomDrawItem(item, *option);
    }

private:
    const TKOAMainForm* m_form;
    QTreeWidget* m_list;
};

} // namespace

// Makes an action owned by the window. The hint carries two texts parted by a bar:
// "終了|アプリケーションを終了します" gives the tool tip "終了" and the rest as the status tip. A hint without a bar
// serves as both.
QAction* TKOAMainForm::newAction(const QString& caption, const QString& hint, Handler handler,
                                 const QIcon& icon, const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    const qsizetype bar = hint.indexOf(u'|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    action->setIcon(icon);
    action->setShortcut(shortcut);
    // A link comes without a handler and gets its own connection in newLink.
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    // Keys work wherever the focus is in the window.
    addAction(action);
    return action;
}

QAction* TKOAMainForm::newLink(const QString& entry, const QString& hint, KOASetting site,
                               const QString& path, const QIcon& icon) {
    QString caption = entry.trimmed();
    caption.remove(u'\u3000');
    QAction* action = newAction(caption, hint, nullptr, icon);
    action->setIconText(entry);
    // The site setting is read at each click, not when the action is made. Both values are
    // captured by copy, because the path passed in by buildActions is a temporary that is gone
    // long before the first click.
    connect(action, &QAction::triggered, this,
            [site, path] { KOAShellExecute(KOAReadSetting(site) + path, QString()); });
    return action;
}

// Creates the actions that the other two build methods take for granted: newButton reads them
// through their pointers and buildMenu puts them in its lists, so this has to run before both.
void TKOAMainForm::buildActions() {
    // The image list, by the indexes the actions use: a symbol on a coloured tile each.
    const std::pair<const char16_t*, QColor> tiles[] = {
        {u"領", QColor(0x2e, 0x7d, 0x32)}, {u"＋", QColor(0xef, 0x6c, 0x00)},
        {u"柔", QColor(0x15, 0x65, 0xc0)}, {u"鍼", QColor(0x6a, 0x1b, 0x9a)},
        {u"□", QColor(0x54, 0x6e, 0x7a)},  {u"ｉ", QColor(0x02, 0x77, 0xbd)},
        {u"◎", QColor(0x00, 0x83, 0x8f)},  {u"→", QColor(0x54, 0x6e, 0x7a)},
        {u"×", QColor(0xc6, 0x28, 0x28)},  {u"↑", QColor(0x2e, 0x7d, 0x32)},
        {u"切", QColor(0x45, 0x5a, 0x64)}};
    // Actions pick their image by position, from 0 for "領" to 10 for "切". A new tile belongs at
    // the end, since one put in between would shift the images of the actions after it.
    QList<QIcon> images;
    for (const auto& [symbol, colour] : tiles)
        images << tileIcon(QString::fromUtf16(symbol), colour);

    KOAVersionUpAction =
        newAction(QStringLiteral("バージョンアップ"),
                  QStringLiteral("バージョンアップ|バージョンアッププログラムを起動します。"),
                  &TKOAMainForm::KOAVersionUpActionExecute, images[9], Qt::Key_F1);
    // Disabled from the start, so F1 does nothing yet. The button made later copies this state and
    // then follows the action when it is enabled.
    KOAVersionUpAction->setEnabled(false);

    KOAJuseiApplicationAction =
        newAction(QStringLiteral("柔整システム"),
                  QStringLiteral("柔整システム|柔整システムアプリケーションを起動します。"),
                  &TKOAMainForm::KOAJuseiApplicationActionExecute, images[2], Qt::Key_F2);

    KOAKoaPlusAppliocatonAction =
        newAction(QStringLiteral("アサギプラス"),
                  QStringLiteral("アサギプラス|アサギプラスアプリケーションを起動します。"),
                  &TKOAMainForm::KOAKoaPlusAppliocatonActionExecute, images[1], Qt::Key_F3);

    KOAReceiptApplicationAction = newAction(
        QStringLiteral("簡易領収証発行"),
        QStringLiteral("簡易領収証発行|簡易領収証発行システムアプリケーションを起動します。"),
        &TKOAMainForm::KOAReceiptApplicationActionExecute, images[0], Qt::Key_F4);

    // Invisible at design time, but only its button shows that: a hidden Qt action would also
    // lose its key, which must reach the handler.
    KOASinkyuApplicationAction =
        newAction(QStringLiteral("鍼灸システム"),
                  QStringLiteral("鍼灸システム|鍼灸システムアプリケーションを起動します。"),
                  &TKOAMainForm::KOASinkyuApplicationActionExecute, images[3], Qt::Key_F5);

    KOAJHKApplicationAction =
        newAction(QStringLiteral("切替システム"),
                  QStringLiteral("切替システム|切替システムアプリケーションを起動します。"),
                  &TKOAMainForm::KOAJHKApplicationActionExecute, images[10], Qt::Key_F6);

    KoaFileExitAction =
        newAction(QStringLiteral("終了"), QStringLiteral("終了|アプリケーションを終了します"),
                  &TKOAMainForm::KoaFileExitActionExecute, images[8], Qt::Key_Escape);

    HelpAboutAction =
        newAction(QStringLiteral("バージョン情報"),
                  QStringLiteral("バージョン情報|本アプリケーションのバージョン情報を表示します。"),
                  &TKOAMainForm::HelpAboutActionExecute, images[5]);
    // The icon text holds the wording for the menu where it differs from the caption; a button
    // made by newButton would show the caption instead.
    HelpAboutAction->setIconText(QStringLiteral("SMKバージョン情報"));

    KOABdeNotChkVerupAction =
        newAction(QStringLiteral("バージョンチェック対象外設定"),
                  QStringLiteral("バージョンチェック対象外設定|バージョンチェックの対象外とする施"
                                 "術者を選択します。"),
                  &TKOAMainForm::KOABdeNotChkVerupActionExecute);
    // Only the icon text is indented, so the caption stays free of leading spaces. In the menu
    // list this action comes right after the version information.
    KOABdeNotChkVerupAction->setIconText(indent + KOABdeNotChkVerupAction->text());

    // This action and the next have no caption, hint, image or key, and neither buildWindow nor
    // buildMenu places them.
    KOANewsSelectAction =
        newAction(QString(), QString(), &TKOAMainForm::KOANewsSelectActionExecute);
    KOAVersionCheckAction =
        newAction(QString(), QString(), &TKOAMainForm::KOAVersionCheckActionExecute);
    KOAVersionCheckAction->setVisible(false);

    // Fills one window member for each row of the table. A link action without a row would never
    // be set here, although buildMenu may list it.
    for (const Link& link : links)
        this->*link.action =
            newLink(QString::fromUtf16(link.entry), QString::fromUtf16(link.hint), link.site,
                    QString::fromLatin1(link.path), link.image ? images[6] : QIcon());
    // The caption derived from the entry is replaced by the supplier's name. The menu wording
    // stays, because newLink set the icon text explicitly and a new caption does not change that.
    KOAHelpTHomepageAction->setText(QStringLiteral("ルリハ株式会社"));
}

// Makes a button that stands for an action. Image, texts and enabled state are copied once, so the
// action must be complete by now: a later change of its caption or hint does not reach the button.
// Visibility is not copied at all, only its later changes are followed. The button has no parent
// until a layout takes it in.
QToolButton* TKOAMainForm::newButton(QAction* action) {
    auto* button = new QToolButton;
    button->setFixedSize(105, 69);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setIcon(action->icon());
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setStatusTip(action->statusTip());
    button->setEnabled(action->isEnabled());
    // The button can be reached with Tab but takes no focus when clicked, so a click leaves the
    // focus where it was, for instance in the news list.
    button->setFocusPolicy(Qt::TabFocus);
    // Like an action link: the button follows its action's enabled and visible state.
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(action, &QAction::visibleChanged, button,
            [button, action] { button->setVisible(action->isVisible()); });
    // A click triggers the action, so button and shortcut key end in the same handler.
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    return button;
}

// Builds the window from top to bottom: the title panel, a middle row with the sliding menu, the
// news list and the notice, then the buttons and the status bar. It needs the actions from
// buildActions and makes the split view and scroll area that buildMenu fills. Widgets are created
// without a parent where a layout or the window adopts them later.
void TKOAMainForm::buildWindow() {
    setFont(windowFont(11));
    // The system colours themselves, whatever state the window is in.
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::Active, QPalette::HighlightedText);
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    KOATitlePanel = new TKOAPanel;
    KOATitlePanel->setFixedHeight(41);
    KOATitlePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    KOATitlePanel->setAlignment(Qt::AlignCenter);
    KOATitlePanel->setFont(windowFont(13, true));
    {
        QPalette p = KOATitlePanel->palette();
        p.setColor(QPalette::WindowText, highlightText);
        KOATitlePanel->setPalette(p);
    }
    setTitleState(highlight, QStringLiteral("ソラメク"));
    connect(KOATitlePanel, &TKOAPanel::clicked, this, [this] { KOAVersionUpActionExecute(); });
    column->addWidget(KOATitlePanel);

    // A child of the title panel outside any layout, so its place is fixed by hand: (41 - 33) / 2
    // = 4 pixels from the top centres it in the height of the panel.
    KOAMainMenuImage = new TKOAPanel(KOATitlePanel);
    KOAMainMenuImage->setAutoFillBackground(false);
    KOAMainMenuImage->setGeometry(2, 4, 48, 33);
    KOAMainMenuImage->setAlignment(Qt::AlignCenter);
    KOAMainMenuImage->setPixmap(menuPixmap(highlightText));
    KOAMainMenuImage->setToolTip(QStringLiteral("アプリケーションメニュー"));
    KOAMainMenuImage->setStatusTip(
        QStringLiteral("クリックするとアプリケーションメニューが表示されます。"));
    connect(KOAMainMenuImage, &TKOAPanel::clicked, this, [this] { KOAMainMenuImageClick(); });

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    column->addLayout(middle, 1);

    KOASplitView = new QWidget;
    KOASplitView->setAutoFillBackground(true);
    {
        QPalette p = KOASplitView->palette();
        p.setColor(QPalette::Window, highlight);
        KOASplitView->setPalette(p);
    }
    // The menu starts closed, at width 0. The fixed width overrides what the layout inside would
    // ask for, so the view can be narrower than its contents.
    KOASplitView->setFixedWidth(0);
    auto* splitLayout = new QVBoxLayout(KOASplitView);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    KOACategoryPanelGroup = new QScrollArea;
    KOACategoryPanelGroup->setFrameShape(QFrame::NoFrame);
    KOACategoryPanelGroup->setWidgetResizable(true);
    KOACategoryPanelGroup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The entries keep at least this width while the view is narrower, so a partly open menu is
    // cut off at its edge instead of being squeezed.
    KOACategoryPanelGroup->setMinimumWidth(210);
    splitLayout->addWidget(KOACategoryPanelGroup);
    middle->addWidget(KOASplitView);
    // Calls stepSplitView every 20 ms, up to 50 times a second, once started; it is not started
    // here.
    m_splitAnimation = new QTimer(this);
    m_splitAnimation->setInterval(20);
    connect(m_splitAnimation, &QTimer::timeout, this, [this] { stepSplitView(); });

    KOAMainPanel = new QWidget;
    auto* mainLayout = new QHBoxLayout(KOAMainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    // The stretch gives the main panel all the width that the split view leaves, so it shrinks as
    // the menu opens.
    middle->addWidget(KOAMainPanel, 1);

    KOAZNewsListView = new QTreeWidget;
    KOAZNewsListView->setFixedWidth(200);
    KOAZNewsListView->setColumnCount(1);
    KOAZNewsListView->setHeaderLabels({QStringLiteral("タイトル")});
    KOAZNewsListView->setRootIsDecorated(false);
    // The view measures the first item and uses that height for all of them, so an item that needs
    // more room would be cut off.
    KOAZNewsListView->setUniformRowHeights(true);
    KOAZNewsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    KOAZNewsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    KOAZNewsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KOAZNewsListView->header()->setSectionsClickable(false);
    KOAZNewsListView->setItemDelegate(new NewsItemDelegate(this, KOAZNewsListView));
    {
        // The selection stays visible while the list has no focus.
        QPalette p = KOAZNewsListView->palette();
        for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
            p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
        KOAZNewsListView->setPalette(p);
    }
    // The selection, not the current row: a mouse press makes the row current before it selects
    // it.
    connect(KOAZNewsListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when the selection is cleared, and then there is no notice to
        // show.
        if (!KOAZNewsListView->selectedItems().isEmpty())
            KOAZNewsListViewSelectItem();
    });
    mainLayout->addWidget(KOAZNewsListView);

    KOAContentPanel = new QWidget;
    // The labels paint no background of their own, so the white of this panel is what shows behind
    // them.
    KOAContentPanel->setAutoFillBackground(true);
    {
        QPalette p = KOAContentPanel->palette();
        p.setColor(QPalette::Window, Qt::white);
        KOAContentPanel->setPalette(p);
    }
    auto* content = new QVBoxLayout(KOAContentPanel);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(0);
    // Makes a label for one part of the notice. Plain text keeps characters such as "<" as they
    // are instead of reading them as markup, and long text wraps to further lines rather than
    // widening the window.
    auto newLabel = [](Qt::Alignment alignment, const QFont& font) {
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(alignment);
        label->setFont(font);
        return label;
    };
    KOAContentDateLabel = newLabel(Qt::AlignRight, windowFont(11));
    QFont titleFont = windowFont(21, true);
    titleFont.setUnderline(true);
    KOAContentTitleLabel = newLabel(Qt::AlignHCenter, titleFont);
    KOAContentSubTitleLabel = newLabel(Qt::AlignHCenter, windowFont(13));
    // The layout itself has no spacing, so these margins alone keep the subtitle apart from the
    // title and the text.
    KOAContentSubTitleLabel->setContentsMargins(0, 10, 0, 10);
    {
        QPalette p = KOAContentSubTitleLabel->palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xA0));
        KOAContentSubTitleLabel->setPalette(p);
    }
    KOAContentRichEdit = new QTextBrowser;
    KOAContentRichEdit->setFrameShape(QFrame::NoFrame);
    KOAContentRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KOAContentRichEdit->setFont(windowFont(15));
    KOAContentRichEdit->setFocusPolicy(Qt::ClickFocus);
    // A click on a link must not make the browser leave the notice. With this off it loads nothing
    // itself and just emits anchorClicked.
    KOAContentRichEdit->setOpenLinks(false);
    KOAContentRichEdit->setOpenExternalLinks(false);
    content->addWidget(KOAContentDateLabel);
    content->addWidget(KOAContentTitleLabel);
    content->addWidget(KOAContentSubTitleLabel);
    // The text takes all the height the three labels leave, and scrolls when the notice is longer.
    content->addWidget(KOAContentRichEdit, 1);
    mainLayout->addWidget(KOAContentPanel, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    KOAVersionUpButton = newButton(KOAVersionUpAction);
    KOAJuseiApplicationButton = newButton(KOAJuseiApplicationAction);
    KOAKoaPlusAppliocatonButton = newButton(KOAKoaPlusAppliocatonAction);
    KOAReceiptApplicationButton = newButton(KOAReceiptApplicationAction);
    KOASinkyuApplicationButton = newButton(KOASinkyuApplicationAction);
    // Hides the button alone. Its action counts as visible all along, so setVisible(true) on the
    // action would change nothing and emit no signal; the button has to be shown directly.
    KOASinkyuApplicationButton->setVisible(false);
    KOAJHKApplicationButton = newButton(KOAJHKApplicationAction);
    KoaFileExitButton = newButton(KoaFileExitAction);
    // This order is the order on the screen. Seven buttons of 105 pixels need 735, which still
    // fits the minimum window width of 774. A hidden button takes no room, so the ones after it
    // move up.
    for (QToolButton* button :
         {KOAVersionUpButton, KOAJuseiApplicationButton, KOAKoaPlusAppliocatonButton,
          KOAReceiptApplicationButton, KOASinkyuApplicationButton, KOAJHKApplicationButton,
          KoaFileExitButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);

    KOAMainStatusBar = new QStatusBar;
    KOAMainStatusPanel = new QLabel;
    KOAMainStatusPanel->setMinimumWidth(50);
    // Added as a normal widget, not a permanent one: the bar hides it while a temporary message is
    // shown and brings it back afterwards.
    KOAMainStatusBar->addWidget(KOAMainStatusPanel, 1);
    setStatusBar(KOAMainStatusBar);

    KOANewSelectTimer = new QTimer(this);
    // Ticks once a second when running; it is only set up here, not started.
    KOANewSelectTimer->setInterval(1000);
    connect(KOANewSelectTimer, &QTimer::timeout, this, [this] { KOANewSelectTimerTimer(); });

    // The size has to be set before the move below, which works out the centre from it.
    resize(784, 511);
    // 790 × 520 including the frame of a Windows window.
    setMinimumSize(774, 481);
    // Centres the window in the part of the screen that task bars leave free. With 1920 by 1040
    // available from (0, 0), the centre (959, 519) less the window's own (391, 255) puts it at
    // (568, 264). Without a screen the position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Fills the sliding menu with three categories. It runs after buildActions, whose actions it
// lists, and after buildWindow, whose split view lends its palette and whose scroll area takes the
// result.
void TKOAMainForm::buildMenu() {
    // Builds a heading with an empty tool bar under it. The tool bar goes back through the
    // reference into the window's member, while the returned panel lets the whole category be
    // handled as one widget.
    auto newCategory = [](const QString& header, TKOAActionToolBar*& toolBar) {
        auto* category = new QWidget;
        auto* layout = new QVBoxLayout(category);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* title = new QLabel(header);
        title->setFixedHeight(30);
        title->setIndent(6);
        title->setStyleSheet(QStringLiteral(
            "color: white; font-weight: bold; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
            "stop:0 palette(highlight), stop:1 palette(dark));"));
        layout->addWidget(title);
        toolBar = new TKOAActionToolBar;
        layout->addWidget(toolBar);
        return category;
    };
    auto* group = new QWidget;
    // The group covers the split view, so it has to paint the same highlight background itself.
    group->setAutoFillBackground(true);
    group->setPalette(KOASplitView->palette());
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    KOAURLCategoryPanel = newCategory(QStringLiteral("ホームページ"), KOAURLActionToolBar);
    MizURLCategoryPanel = newCategory(QStringLiteral("ホームページ"), MizURLActionToolBar);
    KOAMenuCategoryPanel = newCategory(QStringLiteral("メニュー"), KOAMenuActionToolBar);
    groupLayout->addWidget(KOAURLCategoryPanel);
    groupLayout->addWidget(MizURLCategoryPanel);
    groupLayout->addWidget(KOAMenuCategoryPanel);
    // Takes up the spare height, so the categories stay together at the top when the window is
    // taller than the menu.
    groupLayout->addStretch(1);
    // The scroll area takes ownership of the group. The layout must already be in place at this
    // point, or the group would not show properly.
    KOACategoryPanelGroup->setWidget(group);

    // The menu's content is decided by these lists: a new link needs its window member, its row in
    // the table above and its place here.
    KOAURLActionToolBar->addActions(
        {KOAHelpHomepageAction, KOAHelpReceMovieHomepageAction, KoaHelpKoaInformationHomepageAction,
         KOAHelpQAHomepageAction, KOAHelpHenreiFusenAHomepageAction,
         KOAHelpHenreiFusenBHomepageAction, KOAHelpHenreiFusenCHomepageAction,
         KOAHelpDownloadHomepageAction, KoaVerupInfoHomepageAction, KOAHelpProcedureHomepageAction,
         KOAHelpTHomepageAction});
    // The supplier's action stands in both link lists. It is one object, so changing its caption
    // or state affects both categories.
    MizURLActionToolBar->addActions(
        {MizHelpHomepageAction, MizHelpInfoHomepageAction, MizHelpMizInformationHomepageAction,
         MizHelpDownloadHomepageAction, MizVerupInfoHomepageAction, MizHaelpProcedureHomepageAction,
         MizHelpProcedureHomepageAction, KOAHelpTHomepageAction});
    // These actions are the same ones the buttons and keys use, so disabling the version-up
    // action, for example, applies to its menu entry, button and F1 together.
    KOAMenuActionToolBar->addActions(
        {KOAVersionUpAction, HelpAboutAction, KOABdeNotChkVerupAction, KoaFileExitAction});
}
