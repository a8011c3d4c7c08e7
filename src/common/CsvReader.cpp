/*
 * Turns comma-separated text into a header and records in one pass over its characters, with flags
 * for the state of the current field and record. Reading a file decodes its bytes and hands the
 * text to that same parser. Each parse replaces the previous result, and the column lookup works
 * on the header it left.
 */
#include "common/CsvReader.h"

#include "platform/DrivePath.h"
#include "platform/TextCodec.h"

#include <QFile>

bool CsvReader::parse(const QString& input) {
    m_error.clear();
    m_header.clear();
    m_records.clear();
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QList<QStringList> all;
    QStringList record;
    QString field;
    bool quoted = false;      // inside a quoted part
    bool quotedField = false; // the current field started with a quote
    bool anything = false;    // the current record has content
    const qsizetype n = text.size();
    // A blank line gives one empty field here too, so the flag, not the field count, tells it
    // apart.
    auto endRecord = [&] {
        record << field;
        field.clear();
        // Blank lines are no records.
        if (anything)
            all << record;
        record.clear();
        quotedField = false;
        anything = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one: "a""b" gives a"b.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && (quotedField || field.isEmpty())) {
            // Only a field that starts with a quote is a quoted one; elsewhere ("19"モニター) a
            // quote is a plain character.
            quoted = true;
            // Stays set after the closing quote, so a later quote opens a quoted part again:
            // "ab"c"d,e" is the single field abcd,e.
            quotedField = true;
            anything = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            quotedField = false;
            anything = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
            anything = true;
        }
    }
    const bool closed = !quoted;
    // The last record may lack a line end; one cut off by an unclosed quote is dropped.
    if (closed && (anything || !field.isEmpty()))
        endRecord();
    if (!all.isEmpty())
        m_header = all.takeFirst();
    m_records = all;
    if (!closed)
        m_error = QStringLiteral("unclosed quote in record %1").arg(m_records.size() + 2);
    return closed;
}

bool CsvReader::readFile(const QString& path) {
    QFile file(platform::mapPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // Drops an earlier file's data, which would otherwise pass for this one's.
        m_header.clear();
        m_records.clear();
        m_error = file.errorString();
        return false;
    }
    return parse(platform::fromAnsi(file.readAll()));
}

int CsvReader::column(const QString& name) const {
    // Of several columns with the same name the leftmost wins; upper and lower case differ.
    for (qsizetype i = 0; i < m_header.size(); ++i) {
        if (m_header.at(i).trimmed() == name.trimmed())
            return static_cast<int>(i);
    }
    return -1;
}
