// Semantic versions and version constraints: any text reads or fails with a FormatException; a
// version reads back from its canonical text as the same version; a constraint reads back from its
// text as the same constraint (one made to allow nothing aside, which has no text of its own).

#include "fuzz_check.h"

#include "ks_platform/format_exception.h"
#include "ks_platform/semver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace
{

void checkVersion(const ks::Version& version)
{
    KS_FUZZ_CHECK(ks::Version::parse(version.toString()) == version);
    KS_FUZZ_CHECK(ks::Version::parse(version.canonicalizedVersion()) == version);
    try {
        const ks::Version next = version.nextBreaking();
        KS_FUZZ_CHECK(next > version);
        const auto compatible = ks::VersionConstraint::compatibleWith(version);
        KS_FUZZ_CHECK(compatible.allows(version));
        KS_FUZZ_CHECK(!compatible.allows(next));
    } catch (const ks::FormatException&) {
        KS_FUZZ_CHECK(version.major() == UINT64_MAX || (version.major() == 0 && version.minor() == UINT64_MAX));
    }
}

void checkConstraint(const ks::VersionConstraint& constraint)
{
    if (constraint.isEmpty() && constraint.toString() == "<empty>")
        return;
    const auto again = ks::VersionConstraint::parse(constraint.toString());
    KS_FUZZ_CHECK(again == constraint);
    KS_FUZZ_CHECK(again.toString() == constraint.toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two texts split at the first line feed: each is tried as a version and as a constraint.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? std::string() : input.substr(split + 1);

    std::optional<ks::Version> version;
    std::optional<ks::VersionConstraint> constraint;
    std::optional<ks::VersionConstraint> other;
    try {
        version = ks::Version::parse(first);
        checkVersion(*version);
    } catch (const ks::FormatException&) { }
    try {
        constraint = ks::VersionConstraint::parse(first);
        checkConstraint(*constraint);
    } catch (const ks::FormatException&) { }
    try {
        other = ks::VersionConstraint::parse(second);
        checkConstraint(*other);
    } catch (const ks::FormatException&) { }
    try {
        const ks::Version secondVersion = ks::Version::parse(second);
        if (version)
            KS_FUZZ_CHECK(((*version <=> secondVersion) < 0) == ((secondVersion <=> *version) > 0));
        if (constraint) {
            const bool allowed = constraint->allows(secondVersion);
            if (other) {
                const auto both = constraint->intersect(*other);
                KS_FUZZ_CHECK(both.allows(secondVersion) == (allowed && other->allows(secondVersion)));
                checkConstraint(both);
            }
        }
    } catch (const ks::FormatException&) { }
    return 0;
}
