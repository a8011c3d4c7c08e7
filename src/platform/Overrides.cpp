#include "platform/Overrides.h"

#include "platform/Overrides_os.h"
#include "platform/TestHooks.h"

#include <QHash>
#include <array>
#include <cstddef>
#include <mutex>

namespace platform {

namespace {

constexpr std::array<OverrideEntry, 8> OVERRIDES{{
    {Override::Home, "SMK_HOME", true},
    {Override::DriveRoot, "SMK_DRIVE_ROOT", false},
    {Override::CodePage, "SMK_ACP", false},
    {Override::CaFile, "SMK_CA_FILE", false},
    {Override::InternetState, "SMK_INTERNET_STATE", false},
    {Override::ComputerName, "SMK_COMPUTER_NAME", false},
    {Override::OsVersion, "SMK_OS_VERSION", false},
    {Override::ServiceManager, "SMK_SERVICE_MANAGER", false},
}};

constexpr bool inOrder() {
    for (size_t i = 0; i < OVERRIDES.size(); ++i)
        if (static_cast<size_t>(OVERRIDES[i].override) != i)
            return false;
    return true;
}
static_assert(inOrder(), "the table follows the order of Override");

// Set by tests; the launcher's internet check reads them on a thread of its own.
struct TestValues {
    std::mutex lock;
    QHash<int, QString> values;
};

TestValues& testValues() {
    static TestValues values;
    return values;
}

} // namespace

const OverrideEntry& overrideInfo(Override override) {
    return OVERRIDES.at(static_cast<size_t>(override));
}

QString overrideValue(Override override) {
    {
        TestValues& test = testValues();
        const std::lock_guard<std::mutex> guard(test.lock);
        const auto set = test.values.constFind(int(override));
        if (set != test.values.constEnd())
            return *set;
    }
    const OverrideEntry& entry = overrideInfo(override);
    if (!entry.product && !os::readsTestOverrides())
        return {};
    return qEnvironmentVariable(entry.variable);
}

void setOverrideForTests(Override override, const QString& value) {
    TestValues& test = testValues();
    const std::lock_guard<std::mutex> guard(test.lock);
    test.values.insert(int(override), value);
}

void clearOverrideForTests(Override override) {
    TestValues& test = testValues();
    const std::lock_guard<std::mutex> guard(test.lock);
    test.values.remove(int(override));
}

} // namespace platform
