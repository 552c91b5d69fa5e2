/*
 * Tests how KSPubspec::getInstallerFile names an installer for each InstallerType, and how
 * fromPlatform picks a type from a platform string. A scripted FakeProbe stands in for the CPU
 * architecture service. It can report present, absent or a missing tool, and it counts both kinds
 * of question. The tests read those counters to prove when the machine is asked and when it is
 * not. The manifest helper builds each manifest from YAML text with the fixed name my_tool, so
 * only version and description vary.
 */
#include "pkg_pubspec/enums/installer_type.h"
#include "pkg_pubspec/exceptions/missing_value_exception.h"
#include "pkg_pubspec/models/ks_pubspec.h"

#include "pkg_local_services/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/interfaces/i_cpu_architecture_probe.h"

#include <gtest/gtest.h>

using ks::CpuArchitecture;
using ks::InstallerType;
using ks::KSPubspec;

namespace
{

// A CPU architecture service that answers from a script and counts the questions.
class FakeProbe : public ks::ICpuArchitectureProbe
{
public:
    // Three scripted answers for isPresent: present returns true, absent returns false, and
    // toolMissing throws LocalServiceNotPresentException so tests can check that the exception
    // reaches the caller.
    enum class Presence
    {
        present,
        absent,
        toolMissing,
    };

    explicit FakeProbe(CpuArchitecture architecture, Presence presence = Presence::present)
        : m_architecture(architecture)
        , m_presence(presence)
    { }

    bool isPresent() override
    {
        // Counting happens before the throw, so a call that throws still shows up in
        // presenceChecks.
        ++presenceChecks;
        if (m_presence == Presence::toolMissing)
            throw ks::LocalServiceNotPresentException("Use 'brew install uname' to install.");
        return m_presence == Presence::present;
    }

    // Returns the scripted architecture even when the probe reports absent; the counter lets a
    // test show that an absent machine is never asked for its architecture.
    CpuArchitecture getCpuArchitecture() override
    {
        ++architectureQueries;
        return m_architecture;
    }

    // Public so tests can read them after a call; they start at zero, so zero afterwards means the
    // question was never asked.
    int presenceChecks = 0;
    int architectureQueries = 0;

private:
    CpuArchitecture m_architecture;
    Presence m_presence;
};

// The default description ends in a full stop, which disk-image names drop: "Shop tool." with
// version 1.2.3 gives "Shop tool Installer-1.2.3.dmg".
KSPubspec manifest(const std::string& version, const std::string& description = "Shop tool.")
{
    return KSPubspec::fromString("name: my_tool\nversion: " + version + "\ndescription: " + description + "\n");
}

} // namespace

// The table fixes each naming rule. apk and deb turn my_tool into my-tool, and deb adds _all. Disk
// images use the description instead of the name and add " (arm64)" on arm64. msix always writes
// four numeric parts, so 1.2.3-beta+5 becomes 1.2.3.0. The other kinds keep the pre-release and
// build parts as written.
TEST(InstallerFile, NamesEveryKindForPlainAndPreReleaseVersionsOnBothMachines)
{
    const struct
    {
        InstallerType type;
        const char* version;
        const char* x86;
        const char* arm;
    } cases[] = {
        {InstallerType::apk, "1.2.3", "my-tool_1.2.3.apk", "my-tool_1.2.3.apk"},
        {InstallerType::deb, "1.2.3", "my-tool_1.2.3_all.deb", "my-tool_1.2.3_all.deb"},
        {InstallerType::dmg, "1.2.3", "Shop tool Installer-1.2.3.dmg", "Shop tool Installer (arm64)-1.2.3.dmg"},
        {InstallerType::dmg64, "1.2.3", "Shop tool Installer-1.2.3.dmg", "Shop tool Installer (arm64)-1.2.3.dmg"},
        {InstallerType::exe, "1.2.3", "my_tool-1.2.3.exe", "my_tool-1.2.3.exe"},
        {InstallerType::msix, "1.2.3", "my_tool-1.2.3.0.msix", "my_tool-1.2.3.0.msix"},
        {InstallerType::zip, "1.2.3", "my_tool_1.2.3.zip", "my_tool_1.2.3.zip"},
        {InstallerType::apk, "1.2.3-beta+5", "my-tool_1.2.3-beta+5.apk", "my-tool_1.2.3-beta+5.apk"},
        {InstallerType::deb, "1.2.3-beta+5", "my-tool_1.2.3-beta+5_all.deb", "my-tool_1.2.3-beta+5_all.deb"},
        {InstallerType::dmg, "1.2.3-beta+5", "Shop tool Installer-1.2.3-beta+5.dmg",
         "Shop tool Installer (arm64)-1.2.3-beta+5.dmg"},
        {InstallerType::dmg64, "1.2.3-beta+5", "Shop tool Installer-1.2.3-beta+5.dmg",
         "Shop tool Installer (arm64)-1.2.3-beta+5.dmg"},
        {InstallerType::exe, "1.2.3-beta+5", "my_tool-1.2.3-beta+5.exe", "my_tool-1.2.3-beta+5.exe"},
        {InstallerType::msix, "1.2.3-beta+5", "my_tool-1.2.3.0.msix", "my_tool-1.2.3.0.msix"},
        {InstallerType::zip, "1.2.3-beta+5", "my_tool_1.2.3-beta+5.zip", "my_tool_1.2.3-beta+5.zip"},
    };
    // Fresh probes for every case, so counters and answers from one row never carry into the next.
    for (const auto& c : cases) {
        FakeProbe x86(CpuArchitecture::x86_64);
        FakeProbe arm(CpuArchitecture::arm64);
        const KSPubspec pubspec = manifest(c.version);
        EXPECT_EQ(pubspec.getInstallerFile(c.type, &x86).string(), c.x86) << toString(c.type) << ' ' << c.version;
        EXPECT_EQ(pubspec.getInstallerFile(c.type, &arm).string(), c.arm) << toString(c.type) << ' ' << c.version;
    }
}

TEST(InstallerFile, DiskImageDropsOneFinalFullStopAndAsksTheMachine)
{
    FakeProbe x86(CpuArchitecture::x86_64);
    // Only one final full stop is dropped, so "Tool.." keeps one; a description without a full
    // stop is used unchanged.
    EXPECT_EQ(manifest("1.0.0", "Tool..").getInstallerFile(InstallerType::dmg, &x86).string(),
              "Tool. Installer-1.0.0.dmg");
    EXPECT_EQ(manifest("1.0.0", "Tool").getInstallerFile(InstallerType::dmg, &x86).string(),
              "Tool Installer-1.0.0.dmg");

    // An absent or unrecognised architecture is no arm64; a missing uname passes on.
    FakeProbe absent(CpuArchitecture::arm64, FakeProbe::Presence::absent);
    EXPECT_EQ(manifest("1.0.0").getInstallerFile(InstallerType::dmg64, &absent).string(),
              "Shop tool Installer-1.0.0.dmg");
    EXPECT_EQ(absent.architectureQueries, 0);
    // This probe is present and is asked, but unknown is not arm64, so the name gets no arm64
    // suffix.
    FakeProbe unknown(CpuArchitecture::unknown);
    EXPECT_EQ(manifest("1.0.0").getInstallerFile(InstallerType::dmg64, &unknown).string(),
              "Shop tool Installer-1.0.0.dmg");
    FakeProbe missing(CpuArchitecture::arm64, FakeProbe::Presence::toolMissing);
    // Even plain dmg asks whether the service is present, so the missing-tool exception reaches
    // the caller rather than falling back to a name without the suffix.
    EXPECT_THROW(manifest("1.0.0").getInstallerFile(InstallerType::dmg, &missing), ks::LocalServiceNotPresentException);

    // Names that need no machine never ask it.
    FakeProbe untouched(CpuArchitecture::arm64);
    for (const auto type :
         {InstallerType::apk, InstallerType::deb, InstallerType::exe, InstallerType::msix, InstallerType::zip})
        (void)manifest("1.0.0").getInstallerFile(type, &untouched);
    EXPECT_EQ(untouched.presenceChecks, 0);
}

TEST(InstallerFile, FailsWhenANeededValueIsUnset)
{
    FakeProbe x86(CpuArchitecture::x86_64);
    // A default-constructed manifest has no name, so even zip, which needs only name and version,
    // throws MissingValueException.
    EXPECT_THROW(KSPubspec().getInstallerFile(InstallerType::zip, &x86), ks::MissingValueException);
    EXPECT_THROW(KSPubspec::fromString("version: 1.0.0\ndescription: D\n").getInstallerFile(InstallerType::apk, &x86),
                 ks::MissingValueException);
    // A disk image needs the description, so leaving it out throws even though a name is set.
    EXPECT_THROW(KSPubspec::fromString("name: n\nversion: 1.0.0\n").getInstallerFile(InstallerType::dmg, &x86),
                 ks::MissingValueException);
    // A disk image needs no name.
    EXPECT_EQ(KSPubspec::fromString("version: 1.0.0\ndescription: D\n").getInstallerFile(InstallerType::dmg, &x86),
              "D Installer-1.0.0.dmg");
}

// Only the exact lowercase texts mobile, console and web pick apk, exe and zip. Any other text,
// including "" and other casings, is treated as a desktop and asks the probe. That is why asks
// counts two checks: one on each probe.
TEST(InstallerType, FromPlatformAsksTheMachineOnlyForADesktop)
{
    const struct
    {
        const char* platform;
        InstallerType x86;
        InstallerType arm;
        bool asks;
    } cases[] = {
        {"mobile", InstallerType::apk, InstallerType::apk, false},
        {"console", InstallerType::exe, InstallerType::exe, false},
        {"web", InstallerType::zip, InstallerType::zip, false},
        {"desktop", InstallerType::dmg, InstallerType::dmg64, true},
        {"", InstallerType::dmg, InstallerType::dmg64, true},
        {"Desktop", InstallerType::dmg, InstallerType::dmg64, true},
        {"Mobile", InstallerType::dmg, InstallerType::dmg64, true},
    };
    for (const auto& c : cases) {
        FakeProbe x86(CpuArchitecture::x86_64);
        FakeProbe arm(CpuArchitecture::arm64);
        EXPECT_EQ(ks::fromPlatform(c.platform, &x86), c.x86) << c.platform;
        EXPECT_EQ(ks::fromPlatform(c.platform, &arm), c.arm) << c.platform;
        EXPECT_EQ(x86.presenceChecks + arm.presenceChecks, c.asks ? 2 : 0) << c.platform;
    }

    FakeProbe missing(CpuArchitecture::arm64, FakeProbe::Presence::toolMissing);
    EXPECT_THROW(ks::fromPlatform("desktop", &missing), ks::LocalServiceNotPresentException);
    // The same throwing probe is harmless for mobile, because that path never calls isPresent.
    EXPECT_EQ(ks::fromPlatform("mobile", &missing), InstallerType::apk);
}

TEST(InstallerType, PrintsItsValueName)
{
    // The text form is the enum name, a dot, then the value name.
    EXPECT_EQ(toString(InstallerType::apk), "InstallerType.apk");
    EXPECT_EQ(toString(InstallerType::dmg64), "InstallerType.dmg64");
    EXPECT_EQ(toString(InstallerType::zip), "InstallerType.zip");
}
