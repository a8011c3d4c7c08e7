#include "common/LogChannel.h"

#include "platform/Clock.h"
#include "platform/TextCodec.h"

bool LogChannel::open(const QString& path, int threshold) {
    // Opened outside the members, so a failure leaves the current file and threshold in use.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const std::lock_guard lock(m_mutex);
    m_file = std::move(file);
    m_threshold = threshold;
    return true;
}

bool LogChannel::writeLine(const QString& line) {
    const std::lock_guard lock(m_mutex);
    return writeLocked(line);
}

bool LogChannel::writeLocked(const QString& line) {
    if (!m_file)
        return false;
    const QByteArray bytes = platform::toAnsi(line) + "\r\n";
    return m_file->write(bytes) == bytes.size() && m_file->flush();
}

void LogChannel::write(int level, const QStringList& values) {
    const std::lock_guard lock(m_mutex);
    if (!m_file || level < m_threshold)
        return;
    QString line = platform::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
                   QStringLiteral(" [") + levelName(level) + QStringLiteral("] ");
    for (const QString& value : values)
        line += u' ' + value;
    writeLocked(line);
}

void LogChannel::write(int level, std::initializer_list<LogValue> values) {
    write(level, LogValue::texts(values));
}
