/*
 * Sends many rows to the server in one execution of a prepared statement. The constructor opens
 * the connection, takes the client library's handle from the Qt driver and prepares the SQL;
 * execute then gathers all values in one buffer, binds one array per column and runs the
 * statement. The connection is held by reference and must outlive the object.
 */
#include "db/DBArrayStatement.h"

#include "common/SmkException.h"
#include "db/DBConnection.h"

#include <QSqlDriver>
#include <QStringEncoder>
#include <QVariant>
#include <mysql.h>
#include <vector>

namespace {

MYSQL* clientHandle(TDBConnection& con) {
    const QVariant handle = con.qtDatabase().driver()->handle();
    // Qt 6 names the type after the struct, Qt 5 after its typedef.
    const char* type = handle.typeName();
    // The cast below reads the variant's storage as a MYSQL pointer, so the type name has to be
    // checked first.
    if (!type || (qstrcmp(type, "MYSQL*") != 0 && qstrcmp(type, "st_mysql*") != 0))
        throw databaseError(QStringLiteral("クライアントライブラリの接続がありません"));
    MYSQL* mysql = *static_cast<MYSQL* const*>(handle.data());
    if (!mysql)
        throw databaseError(QStringLiteral("クライアントライブラリの接続がありません"));
    return mysql;
}

QString statementError(MYSQL_STMT* stmt) {
    return QStringLiteral("[%1] ").arg(mysql_stmt_errno(stmt)) +
           QString::fromUtf8(mysql_stmt_error(stmt));
}

} // namespace

TDBArrayStatement::TDBArrayStatement(TDBConnection& con, const QString& sql) : m_con(con) {
    m_con.ensureOpen();
    m_stmt = mysql_stmt_init(clientHandle(m_con));
    if (!m_stmt)
        throw databaseError(QStringLiteral("メモリが不足しています"));
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(m_stmt, text.constData(), static_cast<unsigned long>(text.size())) !=
        0) {
        // The message is read before the statement is closed, since it belongs to the statement.
        // The close is needed here because a constructor that throws never gets its destructor
        // run.
        const QString message = statementError(m_stmt);
        mysql_stmt_close(m_stmt);
        throw databaseError(message);
    }
    m_columns = static_cast<int>(mysql_stmt_param_count(m_stmt));
}

TDBArrayStatement::~TDBArrayStatement() {
    mysql_stmt_close(m_stmt);
}

long long TDBArrayStatement::execute(int rows, const TextOf& text) {
    if (rows <= 0)
        return 0;
    const size_t cells = static_cast<size_t>(rows) * m_columns;
    // Every value of the execution in one UTF-8 buffer: offsets first, pointers once it is full.
    std::vector<size_t> offsets(cells);
    std::vector<unsigned long> lengths(cells);
    std::vector<char> indicators(cells, STMT_INDICATOR_NONE);
    QByteArray buffer;
    buffer.reserve(static_cast<qsizetype>(cells) * 16);
    QStringEncoder utf8(QStringEncoder::Utf8);
    const bool emptyAsNull = m_con.emptyStringsAsNull();
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // Cells are laid out column by column, because each bind needs its rows side by side.
            // With 3 rows and 2 columns, column 0 has cells 0 to 2 and column 1 has cells 3 to 5.
            const size_t cell = static_cast<size_t>(c) * rows + r;
            // The text is encoded before the next call, so the callback may hand out the same
            // QString again for another cell.
            const QString* value = text(r, c);
            if (!value || (emptyAsNull && value->isEmpty())) {
                indicators[cell] = STMT_INDICATOR_NULL;
                continue;
            }
            const qsizetype start = buffer.size();
            // Grows by the encoder's worst case, then shrinks to the bytes really written.
            buffer.resize(start + utf8.requiredSpace(value->size()));
            char* end = utf8.appendToBuffer(buffer.data() + start, *value);
            buffer.resize(end - buffer.constData());
            offsets[cell] = static_cast<size_t>(start);
            lengths[cell] = static_cast<unsigned long>(end - buffer.constData() - start);
        }
    }
    // The buffer may move each time it grows, so addresses are taken only now. NULL cells keep
    // offset 0, and their indicator tells the library to ignore the value.
    std::vector<char*> pointers(cells);
    for (size_t cell = 0; cell < cells; ++cell)
        pointers[cell] = buffer.data() + offsets[cell];

    std::vector<MYSQL_BIND> binds(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        MYSQL_BIND& bind = binds[c];
        const size_t first = static_cast<size_t>(c) * rows;
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = pointers.data() + first;
        bind.length = lengths.data() + first;
        bind.u.indicator = indicators.data() + first;
    }
    // The array size tells the library how many entries each bound array holds. Everything bound
    // is local to this call, so each execution binds anew.
    unsigned int arraySize = static_cast<unsigned int>(rows);
    if (mysql_stmt_attr_set(m_stmt, STMT_ATTR_ARRAY_SIZE, &arraySize) != 0 ||
        mysql_stmt_bind_param(m_stmt, binds.data()) != 0 || mysql_stmt_execute(m_stmt) != 0)
        throw databaseError(statementError(m_stmt));
    return static_cast<long long>(mysql_stmt_affected_rows(m_stmt));
}
