/*
 * Reads and changes single settings in an ini file while keeping its other lines as they are. Each
 * call parses the file anew into raw lines and, beside them, their meaning; nothing is cached
 * between calls. Lookups search the meanings and return an index, which a write then uses to
 * replace or insert a raw line. Finally all lines are joined again and the file is replaced as a
 * whole.
 */
#include "common/IniFile.h"

#include "platform/DrivePath.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QSaveFile>
#include <optional>
#include <vector>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

// Text and line end are kept apart as raw bytes, so that untouched lines go back unchanged even in
// a file with mixed line ends.
struct Line {
    QByteArray bytes; // without its line end
    QByteArray end;   // "\r\n", "\n", "\r" or empty for the last line
};

// Other covers blank lines, comments and any line without "=".
enum class Kind { Other, Section, Key };

struct Entry {
    Kind kind = Kind::Other;
    QString name; // section or key name, trimmed
    QString value;
};

// Removes one pair of matching quotes: '"a"' with both kinds gives "a" with the inner pair kept.
// Blanks inside the quotes survive, and a lone quote stays.
QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A section line without "]" takes the rest of the line as its name. A key ends at the first "=",
// so "a=b=c" is key "a" with value "b=c".
Entry classify(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        return {Kind::Section, (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed(), {}};
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0 || t.startsWith(u';'))
        return {};
    return {Kind::Key, t.left(eq).trimmed(), unquoted(t.mid(eq + 1))};
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// entries[i] describes lines[i], so parse must add to both together. writeString changes only the
// lines, after which the entries no longer fit and must not be searched.
struct IniFile::Parsed {
    QString readError; // the file exists but could not be read
    // Set by a byte order mark alone; without one the file is taken to be in the system's code
    // page.
    bool utf8 = false;
    std::vector<Line> lines;
    std::vector<Entry> entries;

    QString decode(const QByteArray& bytes) const {
        return utf8 ? QString::fromUtf8(bytes) : platform::fromAnsi(bytes);
    }
    QByteArray encode(const QString& text) const {
        return utf8 ? text.toUtf8() : platform::toAnsi(text);
    }

    // Index of the first section line with that name.
    std::optional<size_t> section(const QString& name) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == Kind::Section && sameName(entries[i].name, name))
                return i;
        }
        return std::nullopt;
    }
    // End of the section starting at `start`: the index of the next section line or the end.
    size_t sectionEnd(size_t start) const {
        size_t i = start + 1;
        while (i < entries.size() && entries[i].kind != Kind::Section)
            ++i;
        return i;
    }
    // Only the first section of that name is searched, and the first matching key in it wins; a
    // repeated section further down is not seen.
    std::optional<size_t> key(const QString& sectionName, const QString& keyName) const {
        const auto start = section(sectionName);
        if (!start)
            return std::nullopt;
        for (size_t i = *start + 1, end = sectionEnd(*start); i < end; ++i) {
            if (entries[i].kind == Kind::Key && sameName(entries[i].name, keyName))
                return i;
        }
        return std::nullopt;
    }
};

IniFile::Parsed IniFile::parse() const {
    Parsed parsed;
    QByteArray data;
    if (m_path.isEmpty())
        return parsed;
    // A missing file reads as an empty one.
    const platform::FileResult read = platform::readWholeFile(m_path, &data);
    if (!read.ok() && read.error != platform::FileError::NotFound) {
        parsed.readError = read.message;
        return parsed;
    }
    qsizetype pos = 0;
    if (data.startsWith(utf8Bom)) {
        parsed.utf8 = true;
        pos = utf8Bom.size();
    }
    while (pos < data.size()) {
        qsizetype end = pos;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n')
            ++end;
        Line line{data.mid(pos, end - pos), {}};
        if (end < data.size()) {
            // CR LF must count as one line end; taken apart, it would add a blank line after each
            // line.
            const bool crlf = data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n';
            line.end = data.mid(end, crlf ? 2 : 1);
        }
        pos = end + line.end.size();
        // Must come before the move below, which empties the line.
        parsed.entries.push_back(classify(parsed.decode(line.bytes)));
        parsed.lines.push_back(std::move(line));
    }
    return parsed;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const Parsed parsed = parse();
    const auto index = parsed.key(section, key);
    return index ? parsed.entries[*index].value : defaultValue;
}

QStringList IniFile::sectionKeys(const QString& section) const {
    const Parsed parsed = parse();
    QStringList keys;
    const auto start = parsed.section(section);
    if (!start)
        return keys;
    for (size_t i = *start + 1, end = parsed.sectionEnd(*start); i < end; ++i) {
        if (parsed.entries[i].kind == Kind::Key)
            keys << parsed.entries[i].name;
    }
    return keys;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value,
                          QString* error) const {
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    Parsed parsed = parse();
    // Writing what could be read of it would lose every other setting.
    if (!parsed.readError.isEmpty()) {
        if (error)
            *error = parsed.readError + QStringLiteral(" (") + m_path + u')';
        return false;
    }
    const QByteArray newLine = parsed.encode(key.trimmed() + u'=' + value);
    if (const auto index = parsed.key(section, key)) {
        // The line keeps its own end; blanks around "=" and quotes in the old text are not carried
        // over.
        parsed.lines[*index].bytes = newLine;
    } else if (const auto start = parsed.section(section)) {
        // After the section's last non-blank line.
        size_t at = parsed.sectionEnd(*start);
        // Stops right after the section line, so the key cannot land above its own section. With
        // "[a]", "x=1", a blank line and "[b]", the position goes from 3 back to 2, and the blank
        // line still separates the sections.
        while (at > *start + 1 && parsed.lines[at - 1].bytes.trimmed().isEmpty())
            --at;
        // The file's last line may have no end; the new key would run on in the same line.
        if (parsed.lines[at - 1].end.isEmpty())
            parsed.lines[at - 1].end = "\r\n";
        parsed.lines.insert(parsed.lines.begin() + static_cast<qsizetype>(at),
                            Line{newLine, "\r\n"});
    } else {
        if (!parsed.lines.empty() && parsed.lines.back().end.isEmpty())
            parsed.lines.back().end = "\r\n";
        parsed.lines.push_back(Line{parsed.encode(u'[' + section.trimmed() + u']'), "\r\n"});
        parsed.lines.push_back(Line{newLine, "\r\n"});
    }

    // The mark goes back in front, or the next parse would read the UTF-8 bytes in the code page.
    QByteArray data = parsed.utf8 ? utf8Bom : QByteArray();
    for (const Line& line : parsed.lines)
        data += line.bytes + line.end;

    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the old settings in place.
    QSaveFile file(platform::mapPath(m_path));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
