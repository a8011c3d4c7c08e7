#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <mutex>

// One value of a log entry: a text as it is, or a whole number in decimal.
class LogValue {
public:
    LogValue(const QString& text) : m_text(text) {}
    LogValue(const char* text) : m_text(QString::fromUtf8(text)) {}
    LogValue(int number) : m_text(QString::number(number)) {}
    LogValue(qint64 number) : m_text(QString::number(number)) {}
    const QString& text() const { return m_text; }
    static QStringList texts(std::initializer_list<LogValue> values) {
        QStringList result;
        for (const LogValue& value : values)
            result << value.text();
        return result;
    }

private:
    QString m_text;
};

// An append-only log file in the system's code page: "yyyy/MM/dd HH:mm:ss [LEVEL] " followed by
// " value" per value, CR LF, flushed per entry. Nothing it does ever raises or reports. Entries
// from several threads never mix.
class LogChannel {
public:
    explicit LogChannel(QStringList levelNames) : m_levelNames(std::move(levelNames)) {}

    // Opens (creating) the file for appending; false when it cannot be.
    bool open(const QString& path, int threshold);
    // Back to the state before open(): closed, threshold 0.
    void close() {
        const std::lock_guard lock(m_mutex);
        m_file.reset();
        m_threshold = 0;
    }
    QString levelName(int level) const { return m_levelNames.value(level); }

    // Writes one line unconditionally when open (no threshold test).
    bool writeLine(const QString& line);
    // Writes an entry when open and the level is not below the threshold.
    void write(int level, std::initializer_list<LogValue> values);
    void write(int level, const QStringList& values);

private:
    bool writeLocked(const QString& line);

    QStringList m_levelNames;
    std::mutex m_mutex;
    int m_threshold = 0;
    std::unique_ptr<QFile> m_file;
};
