#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TDBConnection;
class TDBQuery;

// A named parameter (":NAME" in the SQL text). A parameter may carry an array of values; the
// statement then runs once per element.
class TDBParam {
public:
    explicit TDBParam(const QString& name) : m_name(name) {}
    const QString& name() const { return m_name; }

    // The declared type of a NULL value (QMetaType::QString for a wide-string parameter).
    QMetaType::Type dataType = QMetaType::QString;

    void setValue(const QVariant& value) { m_value = value; }
    void setNull(QMetaType::Type type) {
        dataType = type;
        m_value = QVariant();
    }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    int arraySize() const { return static_cast<int>(m_array.size()); }
    void setArraySize(int size) { m_array.resize(static_cast<size_t>(size)); }
    void setValueAt(int index, const QVariant& value);
    QVariant valueAt(int index) const;

private:
    QString m_name;
    QVariant m_value;
    std::vector<QVariant> m_array;
};

// A result column of the current row; writable while a row is being appended.
class TDBField {
public:
    TDBField(TDBQuery* query, int index) : m_query(query), m_index(index) {}
    QString fieldName() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    QDateTime asDateTime() const;

    void setValue(const QVariant& value);
    void setAsString(const QString& text) { setValue(text); }
    void setAsInteger(int number) { setValue(number); }
    void clear(); // NULL

private:
    TDBQuery* m_query;
    int m_index;
};

// A query or statement on one connection, like the dataset components of Windows database
// programs: SQL text held as lines, named parameters, every row fetched at open, and appending rows
// to the table of a query prepared for it.
//
// The rows of a query with parameters stay in the client library's buffer and become field values
// only when they are read; closing the connection turns the rest into values of the query's own.
class TDBQuery {
public:
    explicit TDBQuery(TDBConnection* connection = nullptr) : m_connection(connection) {}
    TDBQuery(const TDBQuery& other);
    TDBQuery& operator=(const TDBQuery& other);
    ~TDBQuery();

    TDBConnection* connection() const { return m_connection; }
    void setConnection(TDBConnection* connection);

    // Filtering is not supported; kept so callers can switch it off as they do everywhere.
    bool filtered = false;
    // False: the text runs exactly as written, with no ":name" taken as a parameter.
    bool paramCheck = true;

    const QStringList& sql() const { return m_sql; }
    void clearSql();
    void addSql(const QString& line);
    void setSql(const QString& text);
    QString sqlText() const { return m_sql.join(u'\n'); }

    // Parameters of the current text, by name (case-insensitive, without the colon).
    QList<TDBParam>& params() { return m_params; }
    TDBParam& paramByName(const QString& name);
    TDBParam* findParam(const QString& name);

    // Runs a query and fetches all its rows; opens a closed connection first.
    void open();
    // Runs the statement (or a batch of statements without parameters); returns the number of
    // rows affected by the last one.
    int execSql();
    void close();
    bool active() const { return m_active; }

    int recordCount() const { return m_live ? m_liveCount : static_cast<int>(m_rows.size()); }
    bool eof() const { return m_current >= recordCount(); }
    void first() { m_current = 0; }
    void last() { m_current = std::max(recordCount() - 1, 0); }
    void next() { ++m_current; }
    int fieldCount() const { return m_record.count(); }
    TDBField fields(int index) { return TDBField(this, index); }
    // Throws SmkException ("EDatabaseError") for an unknown field.
    TDBField fieldByName(const QString& name);

    // Appending: rows of the table named here, e.g. for a query made with "SELECT * FROM t
    // WHERE FALSE".
    QString updateTableName;
    void append();
    void post();

private:
    friend class TDBField;
    friend class TDBConnection;
    struct Prepared {
        QString text;      // with "?" in place of the names
        QStringList names; // parameter names in order of appearance
    };
    Prepared prepared() const;
    // Closes, opens the connection when needed, and gives a query on it.
    QSqlQuery startOnConnection();
    void rebuildParams();
    QVariant bindable(const QVariant& value, QMetaType::Type type) const;
    QVariant cell(int row, int column);
    // Reads the rows still in the client library's buffer into m_rows and lets the buffer go.
    void keepRows();
    void dropLive();
    // Appends the rows of `from` after its current one to m_rows.
    void readRows(QSqlQuery& from);

    TDBConnection* m_connection = nullptr;
    QStringList m_sql;
    QList<TDBParam> m_params;
    bool m_active = false;
    QSqlRecord m_record;
    std::vector<std::vector<QVariant>> m_rows;
    std::unique_ptr<QSqlQuery> m_live; // the rows in the client library's buffer
    int m_liveCount = 0;
    int m_liveRow = -1; // where m_live stands
    int m_current = 0;
    bool m_appending = false;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_assigned;
};

// Closes `qry` and gives it `sql`, unfiltered, then the values of `params` by name.
void PrepareQuery(TDBQuery& qry, const QString& sql,
                  const QList<QPair<QString, QVariant>>& params = {});

// Closes a query, and unbinds it from its connection when asked, on every way out.
struct CloseOnExit {
    TDBQuery& q;
    bool unbind = false;
    ~CloseOnExit() {
        q.close();
        if (unbind)
            q.setConnection(nullptr);
    }
};

// Raises the database error of a Qt query step that failed.
void CheckSqlStep(QSqlQuery& q, bool ok);
