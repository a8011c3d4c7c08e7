#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as the system's files hold it: fields separated by ",", a field that starts
// with a double quote may hold commas, line breaks and doubled quotes (""), a quote elsewhere is
// a plain character, records end in CR LF or LF, the text is in the system's code page. The first
// record holds the column names.
class CsvReader {
public:
    // Parses `text`; false, with the records read before it, when a quote is not closed.
    bool parse(const QString& text);
    // Reads and parses a file in the system's code page.
    bool readFile(const QString& path);

    const QString& errorString() const { return m_error; }
    const QStringList& header() const { return m_header; }
    const QList<QStringList>& records() const { return m_records; }
    // The column's index, compared without blanks around it; -1 when there is none.
    int column(const QString& name) const;

private:
    QString m_error;
    QStringList m_header;
    QList<QStringList> m_records;
};
