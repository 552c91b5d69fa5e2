/*
 * Checks that parseDecimal turns a whole decimal text into the nearest double, keeps subnormals,
 * and sends out-of-range exponents to infinity or to a zero of the right sign. It must refuse any
 * text with a missing or extra part. It must read '.' as the decimal mark even when LC_NUMERIC
 * uses a comma. DecimalCommaLocale sets up such a locale for that last test and restores the
 * previous one when destroyed.
 */
#include "ks_platform/decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

TEST(Decimal, ReadsTheNearestDoubleOfAWholeDecimalText)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> cases[] = {
        {"0", 0.0},
        {"-12.5e3", -12500.0},
        {"+1.", 1.0},
        {".5", 0.5},
        {"0.1", 0.1},
        {"1E+2", 100.0},
        {"9007199254740993", 9007199254740992.0}, // halfway: rounds to even
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"4.9e-324", 4.9406564584124654e-324}, // the smallest subnormal is kept
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"1e-400", 0.0},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = ks::parseDecimal(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(*value, expected) << text;
    }
    const auto negativeZero = ks::parseDecimal("-1e-400");
    ASSERT_TRUE(negativeZero.has_value());
    // Underflow keeps the minus sign, so the result equals zero yet has its sign bit set.
    EXPECT_TRUE(*negativeZero == 0.0 && std::signbit(*negativeZero));
}

TEST(Decimal, RefusesWhatIsNotWhollyADecimalNumber)
{
    // Refused here: a sign, point or exponent with no digits, surrounding spaces, hex, the special
    // values, a comma mark, two points and a doubled sign.
    for (const char* text : {"", "+", ".", "e5", "1e", "1e+", " 1", "1 ", "0x10", "inf", "nan", "1,5", "1.2.3", "--1"})
        EXPECT_FALSE(ks::parseDecimal(text).has_value()) << '"' << text << '"';
}

namespace
{

// Switches LC_NUMERIC to a locale with a decimal comma for as long as it lives. Where the system has
// none installed it compiles one from the locale sources into a folder of its own (LOCPATH).
class DecimalCommaLocale
{
public:
    // The current locale name is copied into a string at once, because the pointer setlocale
    // returns can be overwritten by the later setlocale calls.
    DecimalCommaLocale()
        : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        // Installed locales are tried first; a locale is compiled only when neither of these
        // exists.
        if (std::setlocale(LC_NUMERIC, "nl_NL.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
            m_active = true;
            return;
        }
        // mkdtemp replaces the X's in place and creates the folder; if it fails, the locale stays
        // inactive.
        char folder[] = "/tmp/ks_locale_XXXXXX";
        if (!::mkdtemp(folder))
            return;
        m_folder = folder;
        const std::string make
            = "localedef -i nl_NL -f UTF-8 " + (m_folder / "nl_NL.UTF-8").string() + " >/dev/null 2>&1";
        // Any failure of localedef, including its absence, leaves m_active false, and the test
        // then skips.
        if (std::system(make.c_str()) != 0)
            return;
        ::setenv("LOCPATH", folder, 1);
        // With LOCPATH naming the new folder, setlocale looks there for the compiled locale.
        m_active = std::setlocale(LC_NUMERIC, "nl_NL.UTF-8") != nullptr;
    }
    ~DecimalCommaLocale()
    {
        // The old locale is restored before the folder the current one may come from is removed.
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        ::unsetenv("LOCPATH");
        if (!m_folder.empty()) {
            std::error_code ignored;
            // Removal errors are swallowed so the destructor cannot throw.
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return m_active; }

private:
    std::string m_previous;
    std::filesystem::path m_folder;
    bool m_active = false;
};

} // namespace

TEST(Decimal, IgnoresTheProcessLocale)
{
    std::optional<double> value;
    {
        const DecimalCommaLocale comma;
        if (!comma.active())
            GTEST_SKIP() << "no locale with a decimal comma is installed, nor can one be made (localedef)";
        // Confirms that the switch took effect, so a pass below means the locale really was
        // ignored.
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        // The result is kept outside the scope and checked only after the locale has been
        // restored.
        value = ks::parseDecimal("1.5");
    }
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 1.5);
}
