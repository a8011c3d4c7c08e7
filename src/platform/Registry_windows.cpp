/*
 * Maps the registry calls onto the Windows API below HKEY_LOCAL_MACHINE. Names pass through
 * normalRegistryKey() first, and viewFlag() picks the view wherever a key is opened, created or
 * deleted by name. Reading, writing and the existence test open the key through Key, which closes
 * it on every return path.
 */
#include "platform/Registry.h"
#include "platform/Registry_os.h"
#include "platform/Windows_os.h"

namespace platform {

namespace {

using win::wide;

// Without an explicit flag, the view would depend on whether the calling process is 32-bit or
// 64-bit.
REGSAM viewFlag(RegistryView view) {
    return view == RegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

// Owns an open key handle. A failed open leaves it null without reporting why, so callers test
// get() before use. Copying is disabled because two owners would close the same handle.
class Key {
public:
    Key(RegistryView view, const QString& key, REGSAM access) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(normalRegistryKey(key)), 0,
                          access | viewFlag(view), &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

bool registryKeyExists(RegistryView view, const QString& key) {
    // An empty name would open HKEY_LOCAL_MACHINE itself, so it is ruled out before the open.
    return !normalRegistryKey(key).isEmpty() && Key(view, key, KEY_READ).get() != nullptr;
}

bool registryCreateKey(RegistryView view, const QString& key) {
    if (normalRegistryKey(key).isEmpty())
        return false;
    HKEY created = nullptr;
    // Creates missing parents as well, and succeeds by opening the key when it already exists.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(normalRegistryKey(key)), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE | viewFlag(view), nullptr, &created,
                        nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(created);
    return true;
}

bool registryDeleteKey(RegistryView view, const QString& key) {
    if (normalRegistryKey(key).isEmpty())
        return false;
    {
        // The block closes this handle before the key itself is deleted, since Windows keeps a
        // deleted key until its last handle is closed.
        const Key doomed(view, key,
                         DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE);
        if (!doomed.get())
            return !registryKeyExists(view, key);
        // What lies below the key, then the key itself, in the same view.
        if (RegDeleteTreeW(doomed.get(), nullptr) != ERROR_SUCCESS)
            return false;
    }
    // This call fails on a key that still has subkeys, so the tree has to be emptied first.
    return RegDeleteKeyExW(HKEY_LOCAL_MACHINE, wide(normalRegistryKey(key)), viewFlag(view), 0) ==
           ERROR_SUCCESS;
}

std::optional<QString> registryReadString(RegistryView view, const QString& key,
                                          const QString& name) {
    const Key k(view, key, KEY_QUERY_VALUE);
    if (!k.get())
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // The first query fetches only type and byte size. Types other than the two string ones read
    // as missing, and REG_EXPAND_SZ text is returned with its variables unexpanded.
    if (RegQueryValueExW(k.get(), wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    QByteArray data(qsizetype(size) + 2, '\0');
    if (RegQueryValueExW(k.get(), wide(name), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The stored size may or may not count a terminating zero.
    QString value = QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data.constData()),
                                            int(size / sizeof(wchar_t)));
    // "ab" stored as 6 bytes gives three characters and loses the zero here; stored as 4 bytes it
    // is already "ab".
    while (value.endsWith(QChar(0)))
        value.chop(1);
    return value;
}

bool registryWriteString(RegistryView view, const QString& key, const QString& name,
                         const QString& value) {
    const Key k(view, key, KEY_SET_VALUE);
    if (!k.get())
        return false;
    // The size is in bytes and counts the terminating zero that utf16() supplies: "ab" takes (2 +
    // 1) * 2 = 6.
    return RegSetValueExW(k.get(), wide(name), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.utf16()),
                          DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace platform
