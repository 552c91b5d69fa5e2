/*
 * Parses, orders and prints semantic versions and the constraints built from them. Version::parse
 * reads three numbers with takeNumber, then the pre-release and build identifiers with
 * splitIdentifiers. Ordering compares the numbers, then the pre-release, then the build, through
 * compareIdentifiers. A VersionConstraint keeps at most a lower and an upper bound with their
 * inclusiveness, or an empty flag. Every bounded constraint passes through range, which turns
 * crossing bounds into the empty one, and parse intersects the parts of a constraint text left to
 * right.
 */
#include "ks_platform/semver.h"

#include "ks_platform/format_exception.h"

#include <algorithm>

namespace ks
{
namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isIdentifierChar(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool isNumeric(std::string_view identifier)
{
    return !identifier.empty() && std::all_of(identifier.begin(), identifier.end(), isDigit);
}

// Reads the decimal number at the front of text; none when there is no digit or it overflows.
std::optional<std::uint64_t> takeNumber(std::string_view& text)
{
    std::size_t length = 0;
    std::uint64_t value = 0;
    while (length < text.size() && isDigit(text[length])) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[length] - '0');
        // Checks before multiplying that value * 10 + digit fits in 64 bits: with value
        // 1844674407370955161 and digit 6 the right side is 1844674407370955160, so the number is
        // refused; with digit 5 it is accepted.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

// Splits dot-separated identifiers; none when one is empty or holds another character.
std::optional<std::vector<std::string>> splitIdentifiers(std::string_view text)
{
    std::vector<std::string> identifiers;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        // With no further dot the rest is taken, otherwise the text up to the dot; a leading,
        // trailing or doubled dot yields an empty part and fails, as in "beta..2".
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty() || !std::all_of(part.begin(), part.end(), isIdentifierChar))
            return std::nullopt;
        identifiers.emplace_back(part);
        if (dot == std::string_view::npos)
            return identifiers;
        start = dot + 1;
    }
}

std::string joinIdentifiers(const std::vector<std::string>& identifiers)
{
    std::string text;
    for (const auto& identifier : identifiers) {
        if (!text.empty())
            text += '.';
        text += identifier;
    }
    return text;
}

// Numeric identifiers compare by value (leading zeros aside), before any alphanumeric one.
std::weak_ordering compareIdentifier(std::string_view a, std::string_view b)
{
    const bool aNumeric = isNumeric(a);
    const bool bNumeric = isNumeric(b);
    if (aNumeric && bNumeric) {
        // Leading zeros are dropped and the shorter number is the smaller, so "007" against "10"
        // compares "7" with "10" without converting. An all-zero identifier becomes empty and
        // equals any other all-zero one.
        a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
        b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
        if (a.size() != b.size())
            return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    // A numeric identifier sorts before an alphanumeric one: "2" < "alpha".
    if (aNumeric != bNumeric)
        return aNumeric ? std::weak_ordering::less : std::weak_ordering::greater;
    // Alphanumeric identifiers compare character by character, so "Beta" < "alpha".
    return a.compare(b) <=> 0;
}

std::weak_ordering compareIdentifiers(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (const auto order = compareIdentifier(a[i], b[i]); order != 0)
            return order;
    }
    // With all common identifiers equal, the longer list is greater: alpha < alpha.1.
    return a.size() <=> b.size();
}

[[noreturn]] void failVersion(std::string_view text)
{
    throw FormatException("Could not parse version \"" + std::string(text) + "\".");
}

[[noreturn]] void failConstraint(std::string_view text)
{
    throw FormatException("Could not parse version constraint \"" + std::string(text) + "\".");
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

Version Version::parse(std::string_view text)
{
    Version version;
    std::string_view rest = text;
    const auto major = takeNumber(rest);
    // Major and minor must each be followed by a dot. A missing number, one too large for 64 bits,
    // or any other character fails, naming the whole text.
    if (!major || rest.empty() || rest.front() != '.')
        failVersion(text);
    rest.remove_prefix(1);
    const auto minor = takeNumber(rest);
    if (!minor || rest.empty() || rest.front() != '.')
        failVersion(text);
    rest.remove_prefix(1);
    const auto patch = takeNumber(rest);
    if (!patch)
        failVersion(text);
    version.m_major = *major;
    version.m_minor = *minor;
    version.m_patch = *patch;

    // The rest after the patch is split at the first '+'. Before it must come a '-' pre-release
    // and after it the build. "1.2.3-beta.2+27" gives pre-release beta, 2 and build 27. "1.2.3+27"
    // has an empty pre-release part. "1.2.3x" fails because x is no '-'.
    const std::size_t plus = rest.find('+');
    std::string_view preRelease = rest.substr(0, plus);
    if (!preRelease.empty()) {
        if (preRelease.front() != '-')
            failVersion(text);
        auto identifiers = splitIdentifiers(preRelease.substr(1));
        if (!identifiers)
            failVersion(text);
        version.m_preRelease = std::move(*identifiers);
    }
    if (plus != std::string_view::npos) {
        auto identifiers = splitIdentifiers(rest.substr(plus + 1));
        if (!identifiers)
            failVersion(text);
        version.m_build = std::move(*identifiers);
    }
    // The original text, leading zeros included, is what toString returns.
    version.m_text = std::string(text);
    return version;
}

Version::Version(
    std::uint64_t major, std::uint64_t minor, std::uint64_t patch, std::string_view preRelease, std::string_view build)
    : m_major(major)
    , m_minor(minor)
    , m_patch(patch)
{
    if (!preRelease.empty()) {
        auto identifiers = splitIdentifiers(preRelease);
        if (!identifiers)
            throw FormatException("Invalid pre-release \"" + std::string(preRelease) + "\".");
        m_preRelease = std::move(*identifiers);
    }
    if (!build.empty()) {
        auto identifiers = splitIdentifiers(build);
        if (!identifiers)
            throw FormatException("Invalid build \"" + std::string(build) + "\".");
        m_build = std::move(*identifiers);
    }
    m_text = canonicalizedVersion();
}

std::string Version::canonicalizedVersion() const
{
    std::string text = std::to_string(m_major) + '.' + std::to_string(m_minor) + '.' + std::to_string(m_patch);
    if (!m_preRelease.empty())
        text += '-' + joinIdentifiers(m_preRelease);
    if (!m_build.empty())
        text += '+' + joinIdentifiers(m_build);
    return text;
}

Version Version::nextBreaking() const
{
    // For 0.x.y the minor number is raised, otherwise the major: 0.3.1 gives 0.4.0, 1.2.3 gives
    // 2.0.0, and 0.0.7 gives 0.1.0. The raised number is checked first, since adding one to the
    // largest would wrap to zero.
    const std::uint64_t raised = m_major == 0 ? m_minor : m_major;
    if (raised == UINT64_MAX)
        throw FormatException("The version " + m_text + " has no next breaking version: its "
                              + (m_major == 0 ? "minor" : "major") + " number is the largest there is.");
    if (m_major == 0)
        return Version(0, m_minor + 1, 0);
    return Version(m_major + 1, 0, 0);
}

std::weak_ordering operator<=>(const Version& a, const Version& b)
{
    if (a.m_major != b.m_major)
        return a.m_major <=> b.m_major;
    if (a.m_minor != b.m_minor)
        return a.m_minor <=> b.m_minor;
    if (a.m_patch != b.m_patch)
        return a.m_patch <=> b.m_patch;
    // A release comes after each of its pre-releases.
    if (a.isPreRelease() != b.isPreRelease())
        return a.isPreRelease() ? std::weak_ordering::less : std::weak_ordering::greater;
    // Equal pre-releases fall through to the build identifiers. So 1.2.3+27 < 1.2.3+28, and 1.2.3
    // < 1.2.3+27, since no build is the shorter list.
    if (const auto order = compareIdentifiers(a.m_preRelease, b.m_preRelease); order != 0)
        return order;
    return compareIdentifiers(a.m_build, b.m_build);
}

VersionConstraint VersionConstraint::parse(std::string_view text)
{
    const std::string_view whole = trimBlanks(text);
    if (whole == "any")
        return any();
    if (whole.empty())
        failConstraint(text);

    std::string_view rest = whole;
    VersionConstraint result = any();
    // parts counts the operator-version pairs read. The first becomes the result as it is, and
    // each later one is intersected into it.
    int parts = 0;
    bool onlyCaret = false;
    while (!rest.empty()) {
        std::string_view op;
        // ">=" and "<=" are tried before ">" and "<" so that a two-character operator is not read
        // as a one-character one. No operator means an exact version.
        for (std::string_view candidate : {">=", "<=", ">", "<", "^"}) {
            if (rest.starts_with(candidate)) {
                op = candidate;
                break;
            }
        }
        rest.remove_prefix(op.size());
        rest = trimBlanks(rest);
        std::size_t length = 0;
        // The version runs over identifier characters, dots and '+', so the next operator or a
        // blank ends it: ">=1.0.0<2.0.0" reads like ">=1.0.0 <2.0.0". An operator with nothing
        // after it fails.
        while (length < rest.size() && (isIdentifierChar(rest[length]) || rest[length] == '.' || rest[length] == '+'))
            ++length;
        if (length == 0)
            failConstraint(text);
        std::optional<Version> version;
        // A version error is rethrown naming the whole constraint text rather than the part.
        try {
            version = Version::parse(rest.substr(0, length));
        } catch (const FormatException&) {
            failConstraint(text);
        }
        rest = trimBlanks(rest.substr(length));

        VersionConstraint part;
        if (op == ">=")
            part = range(*version, std::nullopt, true, false);
        else if (op == ">")
            part = range(*version, std::nullopt, false, false);
        else if (op == "<=")
            part = range(std::nullopt, *version, false, true);
        else if (op == "<")
            part = range(std::nullopt, *version, false, false);
        else if (op == "^") {
            // A caret on a version whose raised number is already the largest fails the same way.
            try {
                part = compatibleWith(*version);
            } catch (const FormatException&) {
                failConstraint(text);
            }
        } else
            part = exactly(*version);
        onlyCaret = op == "^";
        result = parts == 0 ? part : result.intersect(part);
        ++parts;
    }
    // onlyCaret holds the last operator only, which decides alone when there was one part. So
    // "^1.2.3 <1.5.0" prints its bounds, because its intersection carries no caret.
    result.m_caret = parts == 1 && onlyCaret;
    // No bounds could say that nothing is allowed in a way a reader takes back, so such a
    // constraint (mostly a typo) keeps the text it was written as.
    if (result.m_empty)
        result.m_text = std::string(whole);
    return result;
}

VersionConstraint VersionConstraint::any()
{
    return VersionConstraint();
}

VersionConstraint VersionConstraint::empty()
{
    VersionConstraint constraint;
    constraint.m_empty = true;
    return constraint;
}

VersionConstraint VersionConstraint::exactly(const Version& version)
{
    // Both bounds are inclusive on the same version. Since equality counts build metadata, exactly
    // 1.2.3 does not allow 1.2.3+27.
    return range(version, version, true, true);
}

VersionConstraint VersionConstraint::compatibleWith(const Version& version)
{
    // ^1.2.3 becomes >=1.2.3 <2.0.0, and ^0.3.1 becomes >=0.3.1 <0.4.0.
    VersionConstraint constraint = range(version, version.nextBreaking(), true, false);
    constraint.m_caret = true;
    return constraint;
}

VersionConstraint
VersionConstraint::range(std::optional<Version> min, std::optional<Version> max, bool includeMin, bool includeMax)
{
    VersionConstraint constraint;
    // An inclusive flag is kept only for a bound that exists, so == never compares a flag on a
    // missing bound.
    constraint.m_includeMin = min && includeMin;
    constraint.m_includeMax = max && includeMax;
    if (min && max) {
        const auto order = *min <=> *max;
        // Crossing bounds, or equal bounds not both inclusive, allow nothing: >=2.0.0 <1.0.0 and
        // >1.0.0 <=1.0.0 both give empty().
        if (order > 0 || (order == 0 && !(includeMin && includeMax)))
            return empty();
    }
    constraint.m_min = std::move(min);
    constraint.m_max = std::move(max);
    return constraint;
}

bool VersionConstraint::allows(const Version& version) const
{
    if (m_empty)
        return false;
    if (m_min) {
        // A version below the lower bound, or on it when that bound is exclusive, is outside; the
        // upper bound is checked the same way.
        const auto order = version <=> *m_min;
        if (order < 0 || (order == 0 && !m_includeMin))
            return false;
    }
    if (m_max) {
        const auto order = version <=> *m_max;
        if (order > 0 || (order == 0 && !m_includeMax))
            return false;
    }
    return true;
}

VersionConstraint VersionConstraint::intersect(const VersionConstraint& other) const
{
    if (m_empty || other.m_empty)
        return empty();
    std::optional<Version> min = m_min;
    bool includeMin = m_includeMin;
    if (other.m_min) {
        // Without its own lower bound, this side takes the other's. Of two, the higher wins, and
        // on a tie it stays inclusive only if both are: >=1.0.0 with >1.0.0 gives >1.0.0.
        const auto order = min ? *other.m_min <=> *min : std::weak_ordering::greater;
        if (order > 0) {
            min = other.m_min;
            includeMin = other.m_includeMin;
        } else if (order == 0) {
            includeMin = includeMin && other.m_includeMin;
        }
    }
    std::optional<Version> max = m_max;
    bool includeMax = m_includeMax;
    if (other.m_max) {
        // In mirror image, the lower upper bound wins, and a missing own bound yields to the
        // other's.
        const auto order = max ? *other.m_max <=> *max : std::weak_ordering::less;
        if (order < 0) {
            max = other.m_max;
            includeMax = other.m_includeMax;
        } else if (order == 0) {
            includeMax = includeMax && other.m_includeMax;
        }
    }
    // range turns crossing results into empty(), so >=2.0.0 with <1.0.0 gives an empty constraint
    // without text, printed "<empty>".
    return range(std::move(min), std::move(max), includeMin, includeMax);
}

std::string VersionConstraint::toString() const
{
    if (m_empty)
        return m_text.empty() ? "<empty>" : m_text;
    if (isAny())
        return "any";
    // A caret constraint always has its lower bound, the version it was written with.
    if (m_caret)
        return "^" + m_min->toString();
    // An inclusive range on a single version prints as that version, the way exactly() makes it.
    if (m_min && m_max && m_includeMin && m_includeMax && *m_min == *m_max)
        return m_min->toString();
    std::string text;
    if (m_min)
        text += (m_includeMin ? ">=" : ">") + m_min->toString();
    if (m_max) {
        if (!text.empty())
            text += ' ';
        text += (m_includeMax ? "<=" : "<") + m_max->toString();
    }
    return text;
}

bool operator==(const VersionConstraint& a, const VersionConstraint& b)
{
    // Any two empty constraints are equal, whatever text they keep. Otherwise only bounds and
    // flags count, not m_caret, so "^1.2.3" equals ">=1.2.3 <2.0.0".
    if (a.m_empty || b.m_empty)
        return a.m_empty == b.m_empty;
    return a.m_min == b.m_min && a.m_max == b.m_max && a.m_includeMin == b.m_includeMin
        && a.m_includeMax == b.m_includeMax;
}

} // namespace ks
