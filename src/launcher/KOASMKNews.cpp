// The news panel: the notices meant for this workstation, their read marks and the read timer.
#include "common/KOACommon.h"
#include "launcher/KOASMKMain.h"
#include "platform/Clock.h"
#include "versionup/VersionUpCom.h"

#include <QDate>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The system's hot-light colour (links, hot-tracked items) on Windows.
const QColor hotLight(0x00, 0x66, 0xCC);

// The news file comes with the update repository: only web and mail links become clickable (a
// bare "www." as https), so that no text of a notice can start a program or open a local file. A
// URL is printable ASCII up to a blank, a quote, an angle bracket or a Japanese character, which
// often follows one directly. Every line break and blank of the text is kept.
QString linkedHtml(const QString& text) {
    static const QRegularExpression url(QStringLiteral("(?:https?://|mailto:|www\\.)[!#-;=?-~]+"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString html = QStringLiteral("<div style=\"white-space: pre-wrap\">");
    qsizetype at = 0;
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString target = m.captured();
        if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            target.prepend(QStringLiteral("https://"));
        html += text.mid(at, m.capturedStart() - at).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(target, "/:?#&=;@+$,%")),
                         m.captured().toHtmlEscaped());
        at = m.capturedEnd();
    }
    html += text.mid(at).toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return html + QStringLiteral("</div>");
}

// Texts are cut where nobody reads on, so that laying them out cannot stall the window: a title
// after 1,024 characters, a notice's text after 64 KiB.
constexpr qsizetype readableTitleLength = 1024;
constexpr qsizetype readableTextLength = qsizetype{64} * 1024;

QString readable(const QString& text, qsizetype length, const QString& mark) {
    if (text.size() <= length)
        return text;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + mark;
}

QString readableTitle(const QString& title) {
    return readable(title, readableTitleLength, QStringLiteral("…"));
}

// 292 twips of exact line spacing, in pixels.
constexpr double lineSpacing = 292.0 / 1440.0 * 96.0;

} // namespace

QString TKOAMainForm::newsKey(QTreeWidgetItem* item) {
    return item->text(0) + u'@' + item->data(0, Qt::UserRole).toString();
}

void TKOAMainForm::KOANewsReadActionExecute() {
    cCSV.clear();
    if (cCSVDispIndexList)
        cCSVDispIndexList->clear();
    if (!VersionCom || !VersionCom->FValidExec || !cCSVDispIndexList || !FReadEndNotices)
        return;
    KOAZNewsListView->setUpdatesEnabled(false);
    m_shownNotice = nullptr;
    KOAZNewsListView->clear();
    try {
        cCSV = KOACSVRead(KOAPathJoin(KOAPathJoin(KOAGetHomeDirectory(), QStringLiteral("data")),
                                      QStringLiteral("お知らせ.csv")));
        KOALog(llInfo, {QStringLiteral("【イベント】メイン画面-お知らせ読み込み(トータル)：%1件")
                            .arg(cCSV.size())});
        for (int i = 0; i < cCSV.size(); ++i) {
            const QStringList& row = cCSV.at(i);
            if (row.isEmpty() || !IsNewsTarget(row))
                continue;
            auto* item = new QTreeWidgetItem(KOAZNewsListView, {readableTitle(row.at(0))});
            item->setData(0, Qt::UserRole, KOADisplayDate(row.at(2)));
            cCSVDispIndexList->append(i);
            if (!IsUnreadNews(item))
                FReadEndNotices->append(newsKey(item));
        }
        KOALog(llInfo, {QStringLiteral("【イベント】メイン画面-お知らせ読み込み(有効)：%1件")
                            .arg(KOAZNewsListView->topLevelItemCount())});
        UpdateUnreadCaption();
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@KOANewsReadActionExecute"), e);
    }
    KOAZNewsListView->setUpdatesEnabled(true);
    // Making the first item current shows it through the list's signal.
    if (KOAZNewsListView->topLevelItemCount() > 0)
        KOAZNewsListView->setCurrentItem(KOAZNewsListView->topLevelItem(0));
    else
        KOANewsSelectActionExecute();
}

bool TKOAMainForm::IsNewsTarget(const QStringList& row) const {
    if (row.size() != 7)
        return false;
    if (!row.at(4).isEmpty()) {
        QString digits = row.at(4);
        digits.remove(u'/');
        QDate start;
        if (digits.size() == 8)
            start =
                QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
        // Anything but a full date is no restriction.
        if (start.isValid() && platform::currentDateTime() < start.startOfDay())
            return false;
    }
    if (!row.at(5).isEmpty() &&
        row.at(5) != QString::number(static_cast<int>(VersionCom->FOrganization)))
        return false;
    if (!row.at(6).isEmpty()) {
        const QStringList prefectures = row.at(6).split(u',');
        for (const QString& ken : std::as_const(*VersionCom->FKacdKenList))
            if (prefectures.contains(ken))
                return true;
        return false;
    }
    return true;
}

bool TKOAMainForm::IsUnreadNews(QTreeWidgetItem* item) const {
    return KOAGetConfigValue(QStringLiteral("news"), newsKey(item), QString()) != u"on";
}

int TKOAMainForm::GetUnreadCount() const {
    int count = 0;
    for (int i = 0; i < KOAZNewsListView->topLevelItemCount(); ++i)
        if (!FReadEndNotices->contains(newsKey(KOAZNewsListView->topLevelItem(i))))
            ++count;
    return count;
}

void TKOAMainForm::UpdateUnreadCaption() {
    const int count = GetUnreadCount();
    KOAZNewsListView->headerItem()->setText(
        0, count > 0 ? QStringLiteral("タイトル (未読：%1件)").arg(count)
                     : QStringLiteral("タイトル"));
}

void TKOAMainForm::KOAZNewsListViewSelectItem() {
    KOANewsSelectAction->trigger();
}

QTreeWidgetItem* TKOAMainForm::selectedNotice() const {
    return KOAZNewsListView->selectedItems().value(0);
}

void TKOAMainForm::KOANewsSelectActionExecute() {
    KOANewSelectTimer->stop();
    QTreeWidgetItem* item = selectedNotice();
    const int position = item ? KOAZNewsListView->indexOfTopLevelItem(item) : -1;
    if (item && cCSVDispIndexList && position < cCSVDispIndexList->size()) {
        const QStringList& row = cCSV.at(cCSVDispIndexList->at(position));
        KOAContentRichEdit->setHtml(linkedHtml(
            readable(row.at(3), readableTextLength,
                     QStringLiteral("\r\n\r\n（長すぎるため、ここから先は表示されません）"))));
        QTextCursor cursor(KOAContentRichEdit->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(lineSpacing, QTextBlockFormat::FixedHeight);
        cursor.mergeBlockFormat(format);
        // A label without a buddy shows "&" as it is, so the texts need no doubling.
        KOAContentSubTitleLabel->setText(readableTitle(row.at(1)));
        KOAContentTitleLabel->setText(readableTitle(row.at(0)));
        KOAContentDateLabel->setText(KOADisplayDate(row.at(2)) + QStringLiteral("発行"));
        m_shownNotice = item;
    } else {
        KOAContentRichEdit->clear();
        KOAContentSubTitleLabel->clear();
        KOAContentTitleLabel->clear();
        KOAContentDateLabel->clear();
        m_shownNotice = nullptr;
    }
    KOANewSelectTimer->start(1000);
}

void TKOAMainForm::KOANewSelectTimerTimer() {
    // Only the notice that was on show for the whole second counts as read.
    QTreeWidgetItem* item = selectedNotice();
    if (item && item == m_shownNotice && FReadEndNotices) {
        const QString key = newsKey(item);
        if (!FReadEndNotices->contains(key)) {
            FReadEndNotices->append(key);
            KOASetConfigValue(QStringLiteral("news"), key, QStringLiteral("on"));
            KOAZNewsListView->viewport()->update(KOAZNewsListView->visualItemRect(item));
            UpdateUnreadCaption();
        }
    }
    KOANewSelectTimer->stop();
}

void TKOAMainForm::KOAZNewsListViewCustomDrawItem(QTreeWidgetItem* item,
                                                  QStyleOptionViewItem& option) const {
    if (FReadEndNotices && !FReadEndNotices->contains(newsKey(item))) {
        option.font.setBold(true);
        option.palette.setColor(QPalette::Text, hotLight);
    }
}
