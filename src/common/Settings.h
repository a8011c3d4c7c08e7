#pragma once

#include <QString>

// Defaults of the settings that name the product server. A configured repository root other than
// the production one makes the member-data upload go to that root's test repository.
inline constexpr char KOA_DEFAULT_ROBOTS_URL[] = "https://update.soramek.jp/robots.txt";
inline constexpr char KOA_DEFAULT_REPOSITORY_URL[] = "https://update.soramek.jp/repos/smk/";
inline constexpr char KOA_TEST_REPOSITORY_URL[] = "https://update-test.soramek.jp/repos/smk/";

// The settings the programs read from their ini files ("config" folder), each with its section,
// key and the value a workstation without it gets. Read marks and other state are not settings.
enum class KOASetting {
    RepositoryUrl,     // the update repository's root
    TestRepositoryUrl, // the repository that in-company workstations upload member data to
    RobotsUrl,         // the internet check's file
    SvnConfigDir,      // Subversion's configuration folder; empty for the client's own
    SvnUserName,
    SvnPassword,
    DbPassword,        // the application account
    DbSupportPassword, // the support account
    KoaSite,           // the web sites behind the launcher's link entries
    MizSite,
    SupplierSite,
    VideoSite,
};

struct KOASettingEntry {
    KOASetting setting;
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Every setting, in the order of KOASetting.
const KOASettingEntry& KOASettingInfo(KOASetting setting);
// The setting's value in the program's configuration file, or its default.
QString KOAReadSetting(KOASetting setting);
