/*
 * Keeps the registry in a JSON file that is read anew for every call and rewritten whole by a
 * change. An operation loads the hive, takes one view's object out of it and looks keys up through
 * storedKey(). Keys lie flat under their full path, so a parent and its subkeys are related only
 * by the start of their names. The JSON objects are copies: a change must be inserted back level
 * by level, up to the root, before save().
 */
#include "platform/DrivePath.h"
#include "platform/Registry.h"
#include "platform/Registry_os.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform {

namespace {

QString hivePath() {
    return driveRoot() + QStringLiteral("/Registry/HKEY_LOCAL_MACHINE.json");
}

QString viewName(RegistryView view) {
    return view == RegistryView::Bits64 ? QStringLiteral("64") : QStringLiteral("32");
}

// The hive: {"32": {key: {name: value}}, "64": {...}}. An unreadable hive reads as empty, and
// then refuses writes so that it is never replaced by a partial one.
struct Hive {
    QJsonObject root;
    bool readable = true;
};

Hive load() {
    Hive hive;
    QFile file(hivePath());
    // A missing file is an empty hive that may be written, so the first created key also creates
    // the file.
    if (!file.exists())
        return hive;
    if (!file.open(QIODevice::ReadOnly)) {
        hive.readable = false;
        return hive;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        hive.readable = false;
    else
        hive.root = doc.object();
    return hive;
}

bool save(const Hive& hive) {
    if (!hive.readable || !QDir().mkpath(driveRoot() + QStringLiteral("/Registry")))
        return false;
    // The data goes to a temporary file that commit() renames over the hive. A failed write makes
    // commit() return false and leaves the old hive in place, so write() needs no check of its
    // own.
    QSaveFile file(hivePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(hive.root).toJson());
    return file.commit();
}

// The stored spelling of `key` in the view, or empty.
QString storedKey(const QJsonObject& view, const QString& key) {
    // QJsonObject's own lookup is case-sensitive, hence the scan. Callers must use the returned
    // spelling to index the view.
    const QString wanted = normalRegistryKey(key);
    for (auto it = view.begin(); it != view.end(); ++it)
        if (it.key().compare(wanted, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

} // namespace

bool registryKeyExists(RegistryView view, const QString& key) {
    return !storedKey(load().root.value(viewName(view)).toObject(), key).isEmpty();
}

bool registryCreateKey(RegistryView view, const QString& key) {
    Hive hive = load();
    QJsonObject keys = hive.root.value(viewName(view)).toObject();
    const QStringList parts = normalRegistryKey(key).split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    bool changed = false;
    // Creates each level from the top: "Software\App" adds "Software", then "Software\App". Levels
    // already stored under any case are left alone with their values.
    for (qsizetype i = 1; i <= parts.size(); ++i) {
        const QString path = parts.mid(0, i).join(u'\\');
        if (storedKey(keys, path).isEmpty()) {
            keys.insert(path, QJsonObject());
            changed = true;
        }
    }
    if (!changed)
        return hive.readable;
    hive.root.insert(viewName(view), keys);
    return save(hive);
}

bool registryDeleteKey(RegistryView view, const QString& key) {
    Hive hive = load();
    QJsonObject keys = hive.root.value(viewName(view)).toObject();
    const QString stored = storedKey(keys, key);
    // A key that is not there counts as deleted, but an unreadable hive also looks empty and must
    // give false.
    if (stored.isEmpty())
        return hive.readable;
    // keys() returns a separate list, so removing entries does not disturb the loop. The added
    // backslash limits the prefix match to real subkeys: deleting "Software\App" takes
    // "Software\App\Sub" but keeps "Software\Apple".
    for (const QString& k : keys.keys())
        if (k.compare(stored, Qt::CaseInsensitive) == 0 ||
            k.startsWith(stored + u'\\', Qt::CaseInsensitive))
            keys.remove(k);
    hive.root.insert(viewName(view), keys);
    return save(hive);
}

std::optional<QString> registryReadString(RegistryView view, const QString& key,
                                          const QString& name) {
    const QJsonObject keys = load().root.value(viewName(view)).toObject();
    const QString stored = storedKey(keys, key);
    if (stored.isEmpty())
        return std::nullopt;
    const QJsonObject values = keys.value(stored).toObject();
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return std::nullopt;
}

bool registryWriteString(RegistryView view, const QString& key, const QString& name,
                         const QString& value) {
    Hive hive = load();
    QJsonObject keys = hive.root.value(viewName(view)).toObject();
    const QString stored = storedKey(keys, key);
    if (stored.isEmpty())
        return false;
    QJsonObject values = keys.value(stored).toObject();
    // Drops the value under any other case first; otherwise writing "path" after "Path" would
    // leave both. The value takes the spelling of the latest write.
    for (const QString& existing : values.keys())
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            values.remove(existing);
    values.insert(name, value);
    keys.insert(stored, values);
    hive.root.insert(viewName(view), keys);
    return save(hive);
}

} // namespace platform
