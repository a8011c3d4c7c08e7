#include "launcher/KOASMKMain.h"

#include "common/FuncCommon.h"
#include "common/KOACommon.h"
#include "common/UiServices.h"
#include "dates/DMDate.h"
#include "db/DBComJHK.h"
#include "db/DBConnect.h"
#include "db/DBQuery.h"
#include "launcher/KOAApplication.h"
#include "launcher/PGJHKNotCheckVerup.h"
#include "platform/DrivePath.h"
#include "platform/SingleInstance.h"
#include "practicedata/DBModules.h"
#include "ui/WidgetUi.h"
#include "versionup/VersionUpCom.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Ideographic spaces and a blank in front of an indented entry.
const QString indent = QStringLiteral("\u3000\u3000 ");

const QString receiptProgram = QStringLiteral("C:\\Koamuru_system\\EZR\\EZRMAIN.exe");

// Where Tahoma has no glyph (all Japanese text) the IPA Gothic takes over.
QFont windowFont(int pixelSize, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Drawn rather than taken from the style: the style's icons go through the desktop's icon theme,
// whose lookup costs more than the rest of the window's construction.
QIcon tileIcon(const QString& symbol, const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(windowFont(20, true));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, symbol);
    painter.end();
    return QIcon(pixmap);
}

QString homeFile(const QString& folder, const QString& name) {
    return KOAPathJoin(KOAPathJoin(KOAGetHomeDirectory(), folder), name);
}

bool programExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(platform::mapPath(path)).isFile();
}

// Hosts of the web sites behind the link entries ("config" keys), so a moved site needs no new
// program.
QString defaultSite(const QString& key) {
    if (key == u"koasite")
        return QStringLiteral("https://www.kanarie-coop.example");
    if (key == u"mizsite")
        return QStringLiteral("https://www.mizunara-coop.example");
    if (key == u"suppliersite")
        return QStringLiteral("https://www.ruriha.example");
    return QStringLiteral("https://video.example");
}

// The menu image: three bars.
QPixmap menuPixmap(const QColor& color) {
    QPixmap pixmap(48, 33);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int y : {8, 15, 22})
        painter.fillRect(12, y, 24, 3, color);
    return pixmap;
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

// The news list draws its items through the window, which knows which are unread, and separates
// them by grid lines.
class NewsItemDelegate : public QStyledItemDelegate {
public:
    NewsItemDelegate(const TKOAMainForm* form, QTreeWidget* list)
        : QStyledItemDelegate(list), m_form(form), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (QTreeWidgetItem* item = m_list->topLevelItem(index.row()))
            m_form->KOAZNewsListViewCustomDrawItem(item, *option);
    }

private:
    const TKOAMainForm* m_form;
    QTreeWidget* m_list;
};

} // namespace

TKOAPanel::TKOAPanel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
}

void TKOAPanel::setCaption(const QString& caption) {
    setText(caption);
}

void TKOAPanel::setColor(const QColor& color) {
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// A click belongs to the panel it lands on: the menu image lies on the title panel, whose click
// starts the version-up.
void TKOAPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TKOAPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

TKOAActionToolBar::TKOAActionToolBar(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(0);
    setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; padding: 3px; "
                                 "text-align: left; }"
                                 "QPushButton:hover { text-decoration: underline; }"
                                 "QPushButton:disabled { color: #c0c0c0; }"));
}

void TKOAActionToolBar::actionEvent(QActionEvent* event) {
    QAction* action = event->action();
    QPushButton* entry = m_entries.value(action);
    switch (event->type()) {
    case QEvent::ActionAdded:
        entry = new QPushButton;
        entry->setFlat(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFocusPolicy(Qt::NoFocus);
        connect(entry, &QPushButton::clicked, action, &QAction::trigger);
        m_entries.insert(action, entry);
        m_layout->insertWidget(actions().indexOf(action), entry);
        [[fallthrough]];
    case QEvent::ActionChanged:
        entry->setText(action->iconText());
        entry->setIcon(action->icon());
        entry->setToolTip(action->toolTip());
        entry->setStatusTip(action->statusTip());
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
        break;
    case QEvent::ActionRemoved:
        delete m_entries.take(action);
        break;
    default:
        break;
    }
}

TKOAMainForm::TKOAMainForm(QWidget* parent, std::future<bool> internet)
    : QMainWindow(parent), m_internet(std::move(internet)) {
    setObjectName(QStringLiteral("TKOAMainForm"));
    buildActions();
    buildWindow();
    buildMenu();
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
    qApp->removeEventFilter(this);
    // The news list draws its items through this window: it goes first, so that closing what is
    // left of the window cannot make it lay them out again.
    delete KOAZNewsListView;
}

void TKOAMainForm::restoreAndRaise() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// ---- Design-time state ----

QAction* TKOAMainForm::newAction(const QString& caption, const QString& hint, Handler handler,
                                 const QIcon& icon, const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    const qsizetype bar = hint.indexOf(u'|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    action->setIcon(icon);
    action->setShortcut(shortcut);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    // Keys work wherever the focus is in the window.
    addAction(action);
    return action;
}

QAction* TKOAMainForm::newLink(const QString& entry, const QString& hint, const QString& site,
                               const QString& path, const QIcon& icon) {
    QString caption = entry.trimmed();
    caption.remove(u'\u3000');
    QAction* action = newAction(caption, hint, nullptr, icon);
    action->setIconText(entry);
    connect(action, &QAction::triggered, this, [site, path] {
        KOAShellExecute(KOAGetConfigValue(QStringLiteral("config"), site, defaultSite(site)) + path,
                        QString());
    });
    return action;
}

void TKOAMainForm::buildActions() {
    // The image list, by the indexes the actions use: a symbol on a coloured tile each.
    const std::pair<const char16_t*, QColor> tiles[] = {
        {u"領", QColor(0x2e, 0x7d, 0x32)}, {u"＋", QColor(0xef, 0x6c, 0x00)},
        {u"柔", QColor(0x15, 0x65, 0xc0)}, {u"鍼", QColor(0x6a, 0x1b, 0x9a)},
        {u"□", QColor(0x54, 0x6e, 0x7a)},  {u"ｉ", QColor(0x02, 0x77, 0xbd)},
        {u"◎", QColor(0x00, 0x83, 0x8f)},  {u"→", QColor(0x54, 0x6e, 0x7a)},
        {u"×", QColor(0xc6, 0x28, 0x28)},  {u"↑", QColor(0x2e, 0x7d, 0x32)},
        {u"切", QColor(0x45, 0x5a, 0x64)}};
    QList<QIcon> images;
    for (const auto& [symbol, colour] : tiles)
        images << tileIcon(QString::fromUtf16(symbol), colour);

    KOAVersionUpAction =
        newAction(QStringLiteral("バージョンアップ"),
                  QStringLiteral("バージョンアップ|バージョンアッププログラムを起動します。"),
                  &TKOAMainForm::KOAVersionUpActionExecute, images[9], Qt::Key_F1);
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
    HelpAboutAction->setIconText(QStringLiteral("SMKバージョン情報"));

    KOABdeNotChkVerupAction =
        newAction(QStringLiteral("バージョンチェック対象外設定"),
                  QStringLiteral("バージョンチェック対象外設定|バージョンチェックの対象外とする施"
                                 "術者を選択します。"),
                  &TKOAMainForm::KOABdeNotChkVerupActionExecute);
    KOABdeNotChkVerupAction->setIconText(indent + KOABdeNotChkVerupAction->text());

    KOANewsSelectAction =
        newAction(QString(), QString(), &TKOAMainForm::KOANewsSelectActionExecute);
    KOAVersionCheckAction =
        newAction(QString(), QString(), &TKOAMainForm::KOAVersionCheckActionExecute);
    KOAVersionCheckAction->setVisible(false);

    const QString koa = QStringLiteral("koasite");
    const QString miz = QStringLiteral("mizsite");
    KOAHelpHomepageAction = newLink(
        QStringLiteral("カナリエ協同組合"),
        QStringLiteral("カナリエ協同組合ホームページ|カナリエ協同組合のホームページを表示します。"),
        koa, QStringLiteral("/"), images[6]);
    KOAHelpReceMovieHomepageAction =
        newLink(indent + QStringLiteral("レセコン動画"),
                QStringLiteral("レセコン動画|レセコン動画のホームページを表示します。"),
                QStringLiteral("videosite"), QStringLiteral("/showcase/koamura-support"));
    KoaHelpKoaInformationHomepageAction =
        newLink(indent + QStringLiteral("カナリエインフォメーション"),
                QStringLiteral("カナリエインフォメーション|カナリエインフォメーションに関するホー"
                               "ムページを表示します。"),
                koa, QStringLiteral("/koamurakai_info/"));
    KOAHelpQAHomepageAction =
        newLink(indent + QStringLiteral("Ｑ＆Ａ"),
                QStringLiteral("Ｑ＆Ａ|よくある質問のホームページを表示します。"), koa,
                QStringLiteral("/questions/"));
    KOAHelpHenreiFusenAHomepageAction =
        newLink(QStringLiteral("\u3000\u3000\u3000 返戻付箋(A)\u3000見方・修正方法"),
                QStringLiteral("返戻付箋(A)|返戻付箋(A)のホームページを表示します。"), koa,
                QStringLiteral("/henrei/#A"));
    KOAHelpHenreiFusenBHomepageAction =
        newLink(indent + QStringLiteral("\u3000返戻付箋(B)\u3000見方・修正方法"),
                QStringLiteral("返戻付箋(B)|返戻付箋(B)のホームページを表示します。"), koa,
                QStringLiteral("/henrei/#B"));
    KOAHelpHenreiFusenCHomepageAction =
        newLink(indent + QStringLiteral("\u3000返戻付箋(C)\u3000見方・修正方法"),
                QStringLiteral("返戻付箋(C)|返戻付箋(C)のホームページを表示します。"), koa,
                QStringLiteral("/henrei/#C"));
    KOAHelpDownloadHomepageAction =
        newLink(indent + QStringLiteral("ダウンロード"),
                QStringLiteral("ダウンロード|ダウンロードに関するホームページを表示します。"), koa,
                QStringLiteral("/category/member/download/"));
    KoaVerupInfoHomepageAction =
        newLink(indent + QStringLiteral("バージョンアップ対応情報"),
                QStringLiteral("バージョンアップ対応情報|レセコンのバージョンアップ内容に関するホー"
                               "ムページを表示します。"),
                koa, QStringLiteral("/revezor_verup_info/"));
    KOAHelpProcedureHomepageAction = newLink(
        indent + QStringLiteral("専用フォーム"),
        QStringLiteral("専用フォーム|専用フォーム（レセプト返戻依頼、明細書再発行、施術所移転、送付"
                       "先・時間変更など）のホームページを表示します。"),
        koa, QStringLiteral("/procedure/"));
    KOAHelpTHomepageAction =
        newLink(QStringLiteral("レセ用紙／医療用品購入"),
                QStringLiteral("ルリハ株式会社|ルリハ株式会社のホームページを表示します。"),
                QStringLiteral("suppliersite"), QStringLiteral("/"), images[6]);
    KOAHelpTHomepageAction->setText(QStringLiteral("ルリハ株式会社"));

    MizHelpHomepageAction = newLink(
        QStringLiteral("ミズナラ協同組合"),
        QStringLiteral("ミズナラ協同組合ホームページ|ミズナラ協同組合のホームページを表示します。"),
        miz, QStringLiteral("/"), images[6]);
    MizHelpInfoHomepageAction =
        newLink(indent + QStringLiteral("お知らせ"),
                QStringLiteral("お知らせ|お知らせホームページを表示します。"), miz,
                QStringLiteral("/menberct/information/"));
    MizHelpMizInformationHomepageAction =
        newLink(indent + QStringLiteral("ミズナラインフォメーション"),
                QStringLiteral("ミズナラインフォメーション|ミズナラインフォメーションに関するホー"
                               "ムページを表示します。"),
                miz, QStringLiteral("/member/mizunarakai_info/"));
    MizHelpDownloadHomepageAction = newLink(
        indent + QStringLiteral("各種ダウンロード"),
        QStringLiteral("各種ダウンロード|各種ダウンロードに関するホームページを表示します。"), miz,
        QStringLiteral("/menberct/downlord/"));
    MizVerupInfoHomepageAction =
        newLink(indent + QStringLiteral("バージョンアップ対応情報"),
                QStringLiteral("バージョンアップ対応情報|レセコンのバージョンアップ内容に関するホー"
                               "ムページを表示します。"),
                miz, QStringLiteral("/member/receecom_verup_info/"));
    MizHaelpProcedureHomepageAction =
        newLink(indent + QStringLiteral("講習会情報"),
                QStringLiteral("講習会情報|講習会に関するホームページを表示します。"), miz,
                QStringLiteral("/category/class/"));
    MizHelpProcedureHomepageAction = newLink(
        indent + QStringLiteral("専用フォーム"),
        QStringLiteral("専用フォーム|専用フォーム（支払明細書・収入内訳再発行依頼、レセプト返戻依頼"
                       "、レセプト明細再発行依頼など）のホームページを表示します。"),
        miz, QStringLiteral("/menberct/form/"));
}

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
    button->setFocusPolicy(Qt::TabFocus);
    // Like an action link: the button follows its action's enabled and visible state.
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(action, &QAction::visibleChanged, button,
            [button, action] { button->setVisible(action->isVisible()); });
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    return button;
}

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
    KOASplitView->setFixedWidth(0);
    auto* splitLayout = new QVBoxLayout(KOASplitView);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    KOACategoryPanelGroup = new QScrollArea;
    KOACategoryPanelGroup->setFrameShape(QFrame::NoFrame);
    KOACategoryPanelGroup->setWidgetResizable(true);
    KOACategoryPanelGroup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KOACategoryPanelGroup->setMinimumWidth(210);
    splitLayout->addWidget(KOACategoryPanelGroup);
    middle->addWidget(KOASplitView);
    m_splitAnimation = new QTimer(this);
    m_splitAnimation->setInterval(20);
    connect(m_splitAnimation, &QTimer::timeout, this, [this] { stepSplitView(); });

    KOAMainPanel = new QWidget;
    auto* mainLayout = new QHBoxLayout(KOAMainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    middle->addWidget(KOAMainPanel, 1);

    KOAZNewsListView = new QTreeWidget;
    KOAZNewsListView->setFixedWidth(200);
    KOAZNewsListView->setColumnCount(1);
    KOAZNewsListView->setHeaderLabels({QStringLiteral("タイトル")});
    KOAZNewsListView->setRootIsDecorated(false);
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
        if (!KOAZNewsListView->selectedItems().isEmpty())
            KOAZNewsListViewSelectItem();
    });
    mainLayout->addWidget(KOAZNewsListView);

    KOAContentPanel = new QWidget;
    KOAContentPanel->setAutoFillBackground(true);
    {
        QPalette p = KOAContentPanel->palette();
        p.setColor(QPalette::Window, Qt::white);
        KOAContentPanel->setPalette(p);
    }
    auto* content = new QVBoxLayout(KOAContentPanel);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(0);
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
    KOAContentRichEdit->setOpenLinks(false);
    KOAContentRichEdit->setOpenExternalLinks(false);
    content->addWidget(KOAContentDateLabel);
    content->addWidget(KOAContentTitleLabel);
    content->addWidget(KOAContentSubTitleLabel);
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
    KOASinkyuApplicationButton->setVisible(false);
    KOAJHKApplicationButton = newButton(KOAJHKApplicationAction);
    KoaFileExitButton = newButton(KoaFileExitAction);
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
    KOAMainStatusBar->addWidget(KOAMainStatusPanel, 1);
    setStatusBar(KOAMainStatusBar);

    KOANewSelectTimer = new QTimer(this);
    KOANewSelectTimer->setInterval(1000);
    connect(KOANewSelectTimer, &QTimer::timeout, this, [this] { KOANewSelectTimerTimer(); });

    resize(784, 511);
    // 790 × 520 including the frame of a Windows window.
    setMinimumSize(774, 481);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TKOAMainForm::buildMenu() {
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
    groupLayout->addStretch(1);
    KOACategoryPanelGroup->setWidget(group);

    KOAURLActionToolBar->addActions(
        {KOAHelpHomepageAction, KOAHelpReceMovieHomepageAction, KoaHelpKoaInformationHomepageAction,
         KOAHelpQAHomepageAction, KOAHelpHenreiFusenAHomepageAction,
         KOAHelpHenreiFusenBHomepageAction, KOAHelpHenreiFusenCHomepageAction,
         KOAHelpDownloadHomepageAction, KoaVerupInfoHomepageAction, KOAHelpProcedureHomepageAction,
         KOAHelpTHomepageAction});
    MizURLActionToolBar->addActions(
        {MizHelpHomepageAction, MizHelpInfoHomepageAction, MizHelpMizInformationHomepageAction,
         MizHelpDownloadHomepageAction, MizVerupInfoHomepageAction, MizHaelpProcedureHomepageAction,
         MizHelpProcedureHomepageAction, KOAHelpTHomepageAction});
    KOAMenuActionToolBar->addActions(
        {KOAVersionUpAction, HelpAboutAction, KOABdeNotChkVerupAction, KoaFileExitAction});
}

// ---- Creation ----

void TKOAMainForm::FormCreate() {
    cCSVDispIndexList = std::make_unique<QList<int>>();
    IsShiftJISCodePage();
    CreateDBModules();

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
        if (user.isJUse)
            logMember(QStringLiteral("＜柔整＞"), user.JuserTblData);
        if (user.isHUse)
            logMember(QStringLiteral("＜鍼灸＞"), user.HUserTblData);
    }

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

    FReadEndNotices = std::make_unique<QStringList>();
    connect(KOAContentRichEdit, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { RichEditWndProc(link); });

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
    for (const auto& [button, action] : buttons)
        button->setText(action->text() + u'\n' +
                        action->shortcut().toString(QKeySequence::NativeText));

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
    KOAVersionCheckAction->trigger();
    KOANewsReadActionExecute();
}

bool TKOAMainForm::IsDevelopServer() const {
    const QString robots =
        KOAGetConfigValue(QStringLiteral("config"), QStringLiteral("robots"), {});
    return !robots.isEmpty() && robots != QString::fromLatin1(KOA_DEFAULT_ROBOTS_URL);
}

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

void TKOAMainForm::FormClose() {
    FReadEndNotices.reset();
    cCSVDispIndexList.reset();
}

void TKOAMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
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
    KOANewSelectTimer->stop();
    FormClose();
}

bool TKOAMainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TKOAMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        FormMouseWheel(
            QApplication::widgetAt(static_cast<QWheelEvent*>(event)->globalPosition().toPoint()),
            static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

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
    m_splitOpen = !m_splitOpen;
    m_splitAnimation->start();
}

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
    close();
}

void TKOAMainForm::HelpAboutActionExecute() {
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-バージョン情報表示")});
    KOAShowVersionDialog();
}

void TKOAMainForm::KOABdeNotChkVerupActionExecute() {
    KOALog(llInfo, {QStringLiteral("【操作】メイン画面-バージョンチェック対象外設定")});
    {
        TFPGJHKNotCheckVerup dialog(this);
        dialog.exec();
    }
    KOAVersionCheckAction->trigger();
}
