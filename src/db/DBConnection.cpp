/*
 * Wraps one registered Qt MySQL connection and adds stored parameters, a transaction flag and a
 * list of queries with unread rows. The public parameter fields take effect only at open(), which
 * closes any existing session first. The transaction methods follow m_inTransaction rather than
 * asking the server, so a commit or rollback without a start does nothing. Failures of opening and
 * of the transaction methods leave as an EDatabaseError built from the driver's message.
 */
#include "db/DBConnection.h"

#include "common/SmkException.h"
#include "common/UiServices.h"
#include "db/DBQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <utility>

namespace {

// Qt replaces a registered connection when its name is used again, so a running number keeps two
// objects of the same name apart, as in smk-FMainCon-0.
std::atomic<int> nextId{0};

// The busy pointer while the client library connects.
class WaitCursor {
public:
    WaitCursor() { uiServices().setWaitCursor(true); }
    ~WaitCursor() { uiServices().setWaitCursor(false); }
};

} // namespace

// Prefers the server's text to Qt's wording and puts the error number in front, for example
// "[1045] Access denied".
QString dbErrorText(const QSqlError& error) {
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (!error.nativeErrorCode().isEmpty())
        text = QStringLiteral("[%1] ").arg(error.nativeErrorCode()) + text;
    return text;
}

SmkException databaseError(const QString& message) {
    return SmkException(QStringLiteral("EDatabaseError"), message, QStringLiteral("DB"));
}

TDBConnection::TDBConnection(const QString& name, bool emptyStringsAsNull,
                             const QString& characterSet)
    : m_name(name), m_qtName(QStringLiteral("smk-%1-%2").arg(name).arg(nextId++)),
      m_emptyAsNull(emptyStringsAsNull), m_characterSet(characterSet) {
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_qtName);
}

// The session has to be closed, and the rows of live queries saved, before Qt drops the
// registration.
TDBConnection::~TDBConnection() {
    close();
    QSqlDatabase::removeDatabase(m_qtName);
}

// The false keeps Qt from opening the connection as a side effect; otherwise connected() would
// open what it only asks about.
QSqlDatabase TDBConnection::qtDatabase() const {
    return QSqlDatabase::database(m_qtName, false);
}

// Only the first equals sign separates name and value, so "a=b=c" has the value "b=c". An unknown
// name gives an empty string.
QString TDBConnection::param(const QString& name) const {
    for (const QString& p : params) {
        if (p.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return p.section(u'=', 1);
    }
    return {};
}

void TDBConnection::setParam(const QString& name, const QString& value) {
    for (QString& p : params) {
        if (p.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0) {
            p = name + u'=' + value;
            return;
        }
    }
    params << name + u'=' + value;
}

bool TDBConnection::connected() const {
    return qtDatabase().isOpen();
}

void TDBConnection::open() {
    close();
    // Being a local object, it also restores the pointer when the open throws.
    WaitCursor busy;
    QSqlDatabase db = qtDatabase();
    db.setHostName(QStringLiteral("127.0.0.1"));
    bool ok = false;
    const int port = param(QStringLiteral("port")).toInt(&ok);
    db.setPort(ok ? port : -1);
    db.setDatabaseName(database);
    db.setUserName(userName);
    db.setPassword(password);
    // Bounded waits: a server that does not answer must not hang the program. An UPDATE counts
    // the rows it found, so that saving a record unchanged is no failure.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=600;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=600;CLIENT_FOUND_ROWS"));
    if (!db.open())
        throw databaseError(dbErrorText(db.lastError()));
}

void TDBConnection::rememberLiveQuery(TDBQuery* query) {
    m_liveQueries.append(query);
}

void TDBConnection::forgetLiveQuery(TDBQuery* query) {
    m_liveQueries.removeOne(query);
}

// The list is emptied before the loop, so a forgetLiveQuery call made meanwhile cannot change the
// list being walked. The rows must be saved before db.close() releases them.
void TDBConnection::close() {
    // Rows read before the connection closed stay readable, as when each was fetched at open.
    for (TDBQuery* query : std::exchange(m_liveQueries, {}))
        query->keepRows();
    QSqlDatabase db = qtDatabase();
    if (db.isOpen() && m_inTransaction)
        db.rollback();
    m_inTransaction = false;
    db.close();
}

void TDBConnection::ensureOpen() {
    if (!connected())
        open();
}

void TDBConnection::startTransaction() {
    if (m_inTransaction)
        return;
    ensureOpen();
    if (!qtDatabase().transaction())
        throw databaseError(dbErrorText(qtDatabase().lastError()));
    // Set only once the server has accepted the start, so a failed start leaves nothing to roll
    // back.
    m_inTransaction = true;
}

void TDBConnection::commit() {
    if (!m_inTransaction)
        return;
    // Cleared before the attempt: even when the commit throws, the object counts as outside a
    // transaction and a new one can be started.
    m_inTransaction = false;
    if (!qtDatabase().commit())
        throw databaseError(dbErrorText(qtDatabase().lastError()));
}

void TDBConnection::rollback() {
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (!qtDatabase().rollback())
        throw databaseError(dbErrorText(qtDatabase().lastError()));
}
