#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TDBQuery;

// One named connection to the local database server. It keeps the parameters it was last given
// and opens itself with them when a query needs it ("automatic connect on first use").
//
// The server is reached over TCP on 127.0.0.1 and the "port" parameter, as a Windows client does
// for "localhost". The wire character set is always utf8mb4; the connection's declared character
// set only tells callers how to treat loaded files.
class TDBConnection {
public:
    TDBConnection(const QString& name, bool emptyStringsAsNull, const QString& characterSet);
    ~TDBConnection();
    TDBConnection(const TDBConnection&) = delete;
    TDBConnection& operator=(const TDBConnection&) = delete;

    const QString& name() const { return m_name; }
    bool emptyStringsAsNull() const { return m_emptyAsNull; }
    const QString& characterSet() const { return m_characterSet; }

    QString database;
    QString userName;
    QString password;
    // Further parameters as "name=value" texts, such as "port=3306".
    QStringList params;
    QString param(const QString& name) const;
    // Replaces the first parameter of that name (compared without regard to case), or adds one.
    void setParam(const QString& name, const QString& value);

    bool connected() const;
    // Opens with the parameters held now; throws SmkException ("EDatabaseError") on failure.
    void open();
    // Closes; a transaction still open is rolled back first, never committed.
    void close();
    // Opens when closed: the automatic connect of queries.
    void ensureOpen();

    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();
    void commit();
    void rollback();

    QSqlDatabase qtDatabase() const;

    // Queries whose rows are still in the client library's buffer, which closing takes away.
    void rememberLiveQuery(TDBQuery* query);
    void forgetLiveQuery(TDBQuery* query);

private:
    QString m_name;
    QString m_qtName;
    bool m_emptyAsNull;
    QString m_characterSet;
    bool m_inTransaction = false;
    QList<TDBQuery*> m_liveQueries;
};

class QSqlError;
class SmkException;
// The exception the database layer raises for server and client errors.
SmkException databaseError(const QString& message);
// The server's own message with its error number.
QString dbErrorText(const QSqlError& error);
