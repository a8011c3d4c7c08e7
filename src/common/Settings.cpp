/*
 * Maps each setting to its section, key and default in a compile-time table, and reads the value
 * through KOAGetConfigValue with that default.
 */
#include "common/Settings.h"

#include "common/KOACommon.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<KOASettingEntry, 12> SETTINGS{{
    {KOASetting::RepositoryUrl, "config", "url", KOA_DEFAULT_REPOSITORY_URL},
    {KOASetting::TestRepositoryUrl, "svn", "testurl", KOA_TEST_REPOSITORY_URL},
    {KOASetting::RobotsUrl, "config", "robots", KOA_DEFAULT_ROBOTS_URL},
    {KOASetting::SvnConfigDir, "svn", "configdir", ""},
    {KOASetting::SvnUserName, "svn", "username", "koamurakai"},
    {KOASetting::SvnPassword, "svn", "password", "qt318m"},
    {KOASetting::DbPassword, "db", "password", "Tamarisko@3948!"},
    {KOASetting::DbSupportPassword, "db", "supportPassword", "kelvani2093"},
    {KOASetting::KoaSite, "config", "koasite", "https://www.kanarie-coop.example"},
    {KOASetting::MizSite, "config", "mizsite", "https://www.mizunara-coop.example"},
    {KOASetting::SupplierSite, "config", "suppliersite", "https://www.ruriha.example"},
    {KOASetting::VideoSite, "config", "videosite", "https://video.example"},
}};

// KOASettingInfo uses the enum value as index, so a row out of place would deliver another
// setting's key and default. Checking at compile time stops the build instead; a row left out
// after raising the array size fails too, since its zeroed setting does not match its index.
constexpr bool inOrder() {
    for (size_t i = 0; i < SETTINGS.size(); ++i)
        if (static_cast<size_t>(SETTINGS[i].setting) != i)
            return false;
    return true;
}
static_assert(inOrder(), "the table follows the order of KOASetting");

} // namespace

const KOASettingEntry& KOASettingInfo(KOASetting setting) {
    // An enum value beyond the table throws std::out_of_range.
    return SETTINGS.at(static_cast<size_t>(setting));
}

QString KOAReadSetting(KOASetting setting) {
    const KOASettingEntry& entry = KOASettingInfo(setting);
    return KOAGetConfigValue(QString::fromLatin1(entry.section), QString::fromLatin1(entry.key),
                             QString::fromUtf8(entry.defaultValue));
}
