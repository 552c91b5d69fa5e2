#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks
{

// A semantic version: major.minor.patch, an optional pre-release ("-beta.2") and an optional build
// ("+27"). Numbers may carry leading zeros; they compare by value.
//
// Ordering is semantic-version precedence (a pre-release comes before its release, numeric
// identifiers before alphanumeric ones). Build metadata only breaks ties, so that 1.2.3+28 is newer
// than 1.2.3+27 and == agrees with the ordering.
class Version
{
public:
    // Fails with FormatException on anything but a whole version text (no blanks around it).
    static Version parse(std::string_view text);

    // preRelease and build are dot-separated identifiers without their "-" or "+" sign.
    Version(std::uint64_t major,
            std::uint64_t minor,
            std::uint64_t patch,
            std::string_view preRelease = {},
            std::string_view build = {});

    std::uint64_t major() const { return m_major; }
    std::uint64_t minor() const { return m_minor; }
    std::uint64_t patch() const { return m_patch; }
    const std::vector<std::string>& preRelease() const { return m_preRelease; }
    const std::vector<std::string>& build() const { return m_build; }
    bool isPreRelease() const { return !m_preRelease.empty(); }

    // The text the version was parsed from (the canonical text for a version made from parts).
    const std::string& toString() const { return m_text; }
    // The numbers without leading zeros, then "-" pre-release and "+" build when present.
    std::string canonicalizedVersion() const;

    // The first release that may break compatibility with this one: the next major version, or
    // for 0.x.y the next minor version. Fails with a FormatException when that number is the
    // largest a version can hold, so that it cannot be raised.
    Version nextBreaking() const;

    friend std::weak_ordering operator<=>(const Version& a, const Version& b);
    friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

private:
    Version() = default;

    std::uint64_t m_major = 0;
    std::uint64_t m_minor = 0;
    std::uint64_t m_patch = 0;
    std::vector<std::string> m_preRelease;
    std::vector<std::string> m_build;
    std::string m_text;
};

// The set of versions a dependency or an environment accepts, as a package manifest writes it:
// "any", an exact version "1.2.3", a caret "^1.2.3" (up to the next breaking version), or bounds
// ">=1.0.0 <2.0.0" (">", ">=", "<", "<="; several are intersected).
class VersionConstraint
{
public:
    // Fails with FormatException on text that is none of the forms above.
    static VersionConstraint parse(std::string_view text);

    static VersionConstraint any();
    // Allows nothing; its text is "<empty>".
    static VersionConstraint empty();
    static VersionConstraint exactly(const Version& version);
    // ">=version <version.nextBreaking()", written "^version"; fails as nextBreaking() does.
    static VersionConstraint compatibleWith(const Version& version);
    static VersionConstraint
    range(std::optional<Version> min, std::optional<Version> max, bool includeMin = true, bool includeMax = false);

    bool isAny() const { return !m_empty && !m_min && !m_max; }
    bool isEmpty() const { return m_empty; }
    bool allows(const Version& version) const;
    // The versions both allow.
    VersionConstraint intersect(const VersionConstraint& other) const;

    const std::optional<Version>& min() const { return m_min; }
    const std::optional<Version>& max() const { return m_max; }
    bool includeMin() const { return m_includeMin; }
    bool includeMax() const { return m_includeMax; }

    // "any", "1.2.3", "^1.2.3", or the bounds such as ">=1.0.0 <2.0.0". One that allows nothing is
    // the text it was parsed from (">=2.0.0 <1.0.0"), which reads back as the same; made otherwise
    // (empty(), an intersection) it is "<empty>".
    std::string toString() const;

    // Equal when both allow the same versions, whichever way they were written.
    friend bool operator==(const VersionConstraint& a, const VersionConstraint& b);

private:
    VersionConstraint() = default;

    std::optional<Version> m_min;
    std::optional<Version> m_max;
    bool m_includeMin = false;
    bool m_includeMax = false;
    bool m_empty = false;
    bool m_caret = false;
    // The text of a parsed constraint that allows nothing.
    std::string m_text;
};

} // namespace ks
