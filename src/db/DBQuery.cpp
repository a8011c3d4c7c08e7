/*
 * Turns SQL text with ":name" parameters into "?" statements for Qt, runs them and hands out the
 * rows through a cursor. Rows sit in one of two places: in m_live, a Qt query read on demand, or
 * in m_rows as plain values; cell() hides the difference from the fields. A live result is ended
 * through dropLive(), which also tells the connection. For a new row, append() sets up a buffer,
 * the fields write into it, and post() inserts it. Failed steps leave as exceptions.
 */
#include "db/DBQuery.h"

#include "common/SmkException.h"
#include "db/DBConnection.h"
#include "db/DBFuncCommon.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

// A negative index means the single value, others an array slot. The array grows to fit: writing
// index 4 of an empty one leaves 0 to 3 as nulls.
void TDBParam::setValueAt(int index, const QVariant& value) {
    if (index < 0) {
        m_value = value;
        return;
    }
    if (index >= arraySize())
        setArraySize(index + 1);
    m_array[static_cast<size_t>(index)] = value;
}

// Reading past the end of the array gives a null instead of an error; execSql() counts on this
// when arrays differ in length.
QVariant TDBParam::valueAt(int index) const {
    if (index < 0)
        return m_value;
    return index < arraySize() ? m_array[static_cast<size_t>(index)] : QVariant();
}

QString TDBField::fieldName() const {
    return m_query->m_record.fieldName(m_index);
}

// During an append the buffer is read wherever the cursor stands; otherwise a cursor past the last
// row throws.
QVariant TDBField::value() const {
    if (m_query->m_appending)
        return m_query->m_buffer.at(static_cast<size_t>(m_index));
    if (m_query->eof())
        throw databaseError(QStringLiteral("%1: no current record").arg(fieldName()));
    return m_query->cell(m_query->m_current, m_index);
}

bool TDBField::isNull() const {
    return value().isNull();
}
QString TDBField::asString() const {
    return isNull() ? QString() : value().toString();
}
// NULL and a stored 0 both read as 0; a caller that must tell them apart asks isNull().
int TDBField::asInteger() const {
    return isNull() ? 0 : value().toInt();
}
QDateTime TDBField::asDateTime() const {
    return isNull() ? QDateTime() : value().toDateTime();
}

void TDBField::setValue(const QVariant& value) {
    if (!m_query->m_appending)
        throw databaseError(QStringLiteral("%1: the query is not being edited").arg(fieldName()));
    m_query->m_buffer[static_cast<size_t>(m_index)] = value;
    // post() lists just the marked columns. One never set is left to the table's default, while
    // clear() marks it and so sends NULL.
    m_query->m_assigned[static_cast<size_t>(m_index)] = true;
}

void TDBField::clear() {
    setValue(QVariant());
}

// Changes its source despite the const: the source's live rows are read in full into m_rows, and
// both queries then hold plain values at the same cursor position.
TDBQuery::TDBQuery(const TDBQuery& other)
    : filtered(other.filtered), paramCheck(other.paramCheck),
      updateTableName(other.updateTableName), m_connection(other.m_connection), m_sql(other.m_sql),
      m_params(other.m_params), m_active(other.m_active), m_record(other.m_record),
      m_current(other.m_current), m_appending(other.m_appending), m_buffer(other.m_buffer),
      m_assigned(other.m_assigned) {
    // Two queries cannot share the client library's buffer.
    const_cast<TDBQuery&>(other).keepRows();
    m_rows = other.m_rows;
}

TDBQuery& TDBQuery::operator=(const TDBQuery& other) {
    if (this != &other) {
        // Copying comes before any change here, so an error while reading the other's rows leaves
        // this query as it was. close() must run before m_connection is replaced, since dropLive()
        // reports to the old connection.
        TDBQuery copy(other);
        close();
        filtered = copy.filtered;
        paramCheck = copy.paramCheck;
        updateTableName = copy.updateTableName;
        m_connection = copy.m_connection;
        m_sql = copy.m_sql;
        m_params = copy.m_params;
        m_active = copy.m_active;
        m_record = copy.m_record;
        m_rows = std::move(copy.m_rows);
        m_current = copy.m_current;
        m_appending = copy.m_appending;
        m_buffer = copy.m_buffer;
        m_assigned = copy.m_assigned;
    }
    return *this;
}

TDBQuery::~TDBQuery() {
    close();
}

QVariant TDBQuery::cell(int row, int column) {
    if (!m_live)
        return m_rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
    // m_liveRow starts at -1, before the first row, so reading row 0 after open() is a single
    // next(). More fields of the same row move nothing.
    if (row != m_liveRow) {
        // Reading on is one step; the client library seeks from the first row.
        const bool ok = row == m_liveRow + 1 ? m_live->next() : m_live->seek(row);
        if (!ok)
            throw databaseError(
                QStringLiteral("%1: no current record").arg(m_record.fieldName(column)));
        m_liveRow = row;
    }
    return m_live->value(column);
}

// m_rows is empty while m_live is set, so the rows read here keep their numbers and m_current
// still points at the same one.
void TDBQuery::keepRows() {
    if (!m_live)
        return;
    // A negative row puts the query before its first row.
    m_live->seek(-1);
    readRows(*m_live);
    dropLive();
}

void TDBQuery::dropLive() {
    if (!m_live)
        return;
    m_live.reset();
    m_liveRow = -1;
    m_liveCount = 0;
    if (m_connection)
        m_connection->forgetLiveQuery(this);
}

void TDBQuery::readRows(QSqlQuery& from) {
    while (from.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(m_record.count()));
        for (int i = 0; i < m_record.count(); ++i)
            row.push_back(from.value(i));
        m_rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on a failed fetch; the last error tells the two
    // apart.
    CheckSqlStep(from, !from.lastError().isValid());
}

// Closes first, while m_connection is still the one that was told about the live rows.
void TDBQuery::setConnection(TDBConnection* connection) {
    close();
    m_connection = connection;
}

// An empty text has no parameters, so their values are lost here too, unlike with setSql(), which
// keeps those whose names return.
void TDBQuery::clearSql() {
    close();
    m_sql.clear();
    rebuildParams();
}

// Parameters are worked out over the whole joined text, so a quote or comment begun on an earlier
// line still hides a colon in this one. An open result is left alone.
void TDBQuery::addSql(const QString& line) {
    m_sql << line;
    rebuildParams();
}

void TDBQuery::setSql(const QString& text) {
    close();
    m_sql = QStringList{text};
    rebuildParams();
}

// The pointer leads into m_params, which rebuildParams() replaces, so it must not be kept across a
// change of the text.
TDBParam* TDBQuery::findParam(const QString& name) {
    QString key = name.startsWith(u':') ? name.mid(1) : name;
    for (TDBParam& p : m_params) {
        if (p.name().compare(key, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

TDBParam& TDBQuery::paramByName(const QString& name) {
    if (TDBParam* p = findParam(name))
        return *p;
    throw databaseError(QStringLiteral("パラメータ '%1' が見つかりません").arg(name));
}

// Lists a name once for each "?", repeats included, because binding goes by position. "A = :NO AND
// B = ':x' OR C = :no" becomes "A = ? AND B = ':x' OR C = ?" with the names NO, no.
TDBQuery::Prepared TDBQuery::prepared() const {
    // Names are recognised outside quotes, backticks and comments; ":=" is an assignment.
    const QString text = sqlText();
    Prepared result;
    if (!paramCheck)
        return {text, {}};
    const qsizetype n = text.size();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"' || c == u'`') {
            qsizetype j = i + 1;
            // A backslash skips the character after it, so \' does not end a string; in backticks
            // it is an ordinary character. A doubled quote is taken as two strings side by side,
            // which copies the same text. An unclosed quote takes the rest of the text.
            while (j < n && text.at(j) != c) {
                if (text.at(j) == u'\\' && c != u'`')
                    ++j;
                ++j;
            }
            result.text += text.mid(i, j - i + 1);
            i = j;
        } else if ((c == u'-' && i + 1 < n && text.at(i + 1) == u'-') || c == u'#') {
            const qsizetype end = text.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            result.text += text.mid(i, stop - i);
            // One short of the stop, because the loop adds 1; the newline itself is then copied as
            // plain text.
            i = stop - 1;
        } else if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            result.text += text.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u':' && i + 1 < n && isNameChar(text.at(i + 1)) &&
                   (i == 0 || text.at(i - 1) != u':')) {
            // Reached only with a name character after the colon and no colon before it, so
            // "@n:=0" and "::x" pass through unchanged.
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            result.names << text.mid(i + 1, j - i - 1);
            result.text += u'?';
            i = j - 1;
        } else {
            result.text += c;
        }
    }
    return result;
}

// Gives one parameter per distinct name, ignoring case: ":NO" and ":no" share one entry, and its
// value fills both marks.
void TDBQuery::rebuildParams() {
    QList<TDBParam> params;
    for (const QString& name : prepared().names) {
        bool seen = false;
        for (const TDBParam& p : params)
            seen = seen || p.name().compare(name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        // Values already given survive a change of text.
        const TDBParam* old = findParam(name);
        params << (old ? *old : TDBParam(name));
    }
    // Replaced last, since findParam() above still has to search the old list.
    m_params = params;
}

QVariant TDBQuery::bindable(const QVariant& value, QMetaType::Type type) const {
    // Null values get the declared type. In Qt 6 a QVariant holding a null QString is not itself
    // null, so it goes on to the rule for empty texts.
    if (value.isNull())
        return QVariant(QMetaType(type));
    // The driver binds a null QString as NULL and an empty one as '': which one an empty text
    // becomes is the connection's rule, whichever of the two the caller holds.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) {
        if (m_connection && m_connection->emptyStringsAsNull())
            return QVariant(QMetaType(QMetaType::QString));
        return QVariant(QStringLiteral(""));
    }
    return value;
}

void CheckSqlStep(QSqlQuery& q, bool ok) {
    if (!ok)
        throw databaseError(dbErrorText(q.lastError()));
}

void PrepareQuery(TDBQuery& qry, const QString& sql,
                  const QList<QPair<QString, QVariant>>& params) {
    qry.filtered = false;
    qry.close();
    qry.clearSql();
    qry.addSql(sql);
    // Needs the text in place, as a name not found in it throws. A parameter left out of `params`
    // is null, because clearSql() dropped the earlier ones.
    for (const auto& [name, value] : params)
        qry.paramByName(name).setValue(value);
}

QSqlQuery TDBQuery::startOnConnection() {
    close();
    if (!m_connection)
        throw databaseError(QStringLiteral("接続が設定されていません"));
    m_connection->ensureOpen();
    return QSqlQuery(m_connection->qtDatabase());
}

int TDBQuery::execSql() {
    QSqlQuery q = startOnConnection();
    const Prepared p = prepared();
    if (p.names.isEmpty()) {
        // A batch: every statement's result must be looked at to see its errors.
        CheckSqlStep(q, q.exec(p.text));
        int affected = q.numRowsAffected();
        while (q.nextResult())
            affected = q.numRowsAffected();
        // nextResult() is also false when a later statement fails, so only the error separates
        // that from a normal end.
        CheckSqlStep(q, !q.lastError().isValid());
        return affected;
    }
    CheckSqlStep(q, q.prepare(p.text));
    int rows = 0;
    // The longest array sets the number of runs, and with no arrays there is one run with the
    // single values. Arrays of 3 and 2 elements give three runs, the third binding NULL for the
    // shorter one. In an array run single values are not used.
    for (const TDBParam& param : m_params)
        rows = std::max(rows, param.arraySize());
    int affected = 0;
    for (int row = 0; row < std::max(rows, 1); ++row) {
        for (const QString& name : p.names) {
            const TDBParam& param = paramByName(name);
            q.addBindValue(bindable(rows ? param.valueAt(row) : param.value(), param.dataType));
        }
        CheckSqlStep(q, q.exec());
        affected = q.numRowsAffected();
    }
    return affected;
}

void TDBQuery::open() {
    QSqlQuery q = startOnConnection();
    const Prepared p = prepared();
    if (!p.names.isEmpty()) {
        // A prepared statement stores every row in the client library, which seeks in them.
        auto live = std::make_unique<QSqlQuery>(std::move(q));
        CheckSqlStep(*live, live->prepare(p.text));
        for (const QString& name : p.names) {
            const TDBParam& param = paramByName(name);
            live->addBindValue(bindable(param.value(), param.dataType));
        }
        CheckSqlStep(*live, live->exec());
        if (!live->isSelect())
            throw databaseError(QStringLiteral("結果セットを返さない文です"));
        m_record = live->record();
        // recordCount() and eof() need the number of rows at once. A driver that cannot tell it
        // gives a negative size, and then the rows are copied.
        if (live->size() >= 0) {
            m_liveCount = live->size();
            m_live = std::move(live);
            m_liveRow = -1;
            m_connection->rememberLiveQuery(this);
        } else {
            readRows(*live);
        }
    } else {
        // Rows are read once from front to back, so Qt need not cache them; this has to be set
        // before exec().
        q.setForwardOnly(true);
        // In a batch the first statement with rows gives them ("SET @n:=0; SELECT ...").
        CheckSqlStep(q, q.exec(p.text));
        while (!q.isSelect() && q.nextResult()) {
        }
        CheckSqlStep(q, !q.lastError().isValid());
        if (!q.isSelect())
            throw databaseError(QStringLiteral("結果セットを返さない文です"));
        // Must come before readRows(), which takes the number of columns from m_record.
        m_record = q.record();
        readRows(q);
        // What follows in a batch still runs, and its errors count.
        while (q.nextResult()) {
        }
        CheckSqlStep(q, !q.lastError().isValid());
    }
    // Set after the last step that can raise a database error, so a failed open() leaves active()
    // false.
    m_active = true;
    m_current = 0;
}

// Can be called repeatedly. The SQL text and parameter values stay, so the query can be opened
// again as it is.
void TDBQuery::close() {
    dropLive();
    m_active = false;
    m_appending = false;
    m_rows.clear();
    m_record = QSqlRecord();
    m_current = 0;
}

// Ignores case, as QSqlRecord::indexOf() does. The field keeps just the query and column number,
// so it follows the cursor as it moves.
TDBField TDBQuery::fieldByName(const QString& name) {
    const int index = m_record.indexOf(name);
    if (index < 0)
        throw databaseError(QStringLiteral("フィールド '%1' が見つかりません").arg(name));
    return TDBField(this, index);
}

void TDBQuery::append() {
    if (!m_active)
        throw databaseError(QStringLiteral("クエリが開かれていません"));
    // post() adds its row to m_rows, which is read only when no live result is left.
    keepRows();
    m_appending = true;
    m_buffer.assign(static_cast<size_t>(m_record.count()), QVariant());
    m_assigned.assign(static_cast<size_t>(m_record.count()), false);
}

void TDBQuery::post() {
    if (!m_appending)
        return;
    if (updateTableName.isEmpty())
        throw databaseError(QStringLiteral("更新するテーブルがありません"));
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < m_record.count(); ++i) {
        if (!m_assigned[static_cast<size_t>(i)])
            continue;
        columns << QuoteIdent(m_record.fieldName(i));
        marks << QStringLiteral("?");
        values << bindable(m_buffer[static_cast<size_t>(i)],
                           static_cast<QMetaType::Type>(m_record.field(i).metaType().id()));
    }
    m_connection->ensureOpen();
    QSqlQuery q(m_connection->qtDatabase());
    // One arg() call with three texts replaces them in a single pass, so a "%2" inside a name
    // stays as it is; chained calls would replace it.
    CheckSqlStep(q, q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QuoteTableName(updateTableName), columns.join(u','),
                                       marks.join(u','))));
    for (const QVariant& value : values)
        q.addBindValue(value);
    CheckSqlStep(q, q.exec());
    // Reached only after the insert succeeded; on an error the buffer stays open for another
    // post(). The local row holds what was assigned, so columns filled by the server read as NULL
    // until the query is reopened.
    m_rows.push_back(m_buffer);
    m_current = recordCount() - 1;
    m_appending = false;
}
