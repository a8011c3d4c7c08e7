#pragma once

#include <QString>
#include <functional>

class TDBConnection;
struct st_mysql_stmt;

// One prepared statement whose parameters are bound as arrays through the client library, so that
// many rows travel to the server in one execution (one round trip) instead of one per row. Values
// are texts; the statement is prepared once and may be executed many times.
class TDBArrayStatement {
public:
    // Prepares `sql` (one row of `?` markers) on the connection, opening it first when needed.
    // Throws the database layer's error on failure.
    TDBArrayStatement(TDBConnection& con, const QString& sql);
    ~TDBArrayStatement();
    TDBArrayStatement(const TDBArrayStatement&) = delete;
    TDBArrayStatement& operator=(const TDBArrayStatement&) = delete;

    // Gives the text of one row's column; a null pointer binds NULL. Empty texts follow the
    // connection's rule (NULL or an empty text).
    using TextOf = std::function<const QString*(int row, int column)>;
    // Executes once for `rows` rows; returns the rows the server reports as affected.
    long long execute(int rows, const TextOf& text);

private:
    TDBConnection& m_con;
    st_mysql_stmt* m_stmt = nullptr;
    int m_columns = 0;
};
