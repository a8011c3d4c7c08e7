#pragma once

#include <QString>
#include <optional>

// The machine part of the registry (HKEY_LOCAL_MACHINE), as far as the system touches it: keys
// with string values, in the 32-bit view (the one the system's programs see by default) and the
// 64-bit view of 64-bit Windows. Key names are compared without regard to case and keep the case
// they were created with; a leading "\" is optional.
//
// On Windows these are the registry functions with KEY_WOW64_32KEY or KEY_WOW64_64KEY. Elsewhere
// the hive is one file, "<drive root>/Registry/HKEY_LOCAL_MACHINE.json", replaced in one step by
// every change.
namespace platform {

enum class RegistryView { Bits32, Bits64 };

bool registryKeyExists(RegistryView view, const QString& key);
// Creates the key (and the keys above it) when missing; false when the hive cannot be written.
bool registryCreateKey(RegistryView view, const QString& key);
// Deletes the key with everything below it; true when it is gone.
bool registryDeleteKey(RegistryView view, const QString& key);
// The string value; nullopt when the key or the value is missing.
std::optional<QString> registryReadString(RegistryView view, const QString& key,
                                          const QString& name);
// Writes into an existing key; false when the key is missing or the hive cannot be written.
bool registryWriteString(RegistryView view, const QString& key, const QString& name,
                         const QString& value);

} // namespace platform
