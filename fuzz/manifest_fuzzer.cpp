// The package manifest reader and writer: any text either reads or fails with the system's own
// exception, and the text a manifest writes reads back as the same manifest and is written again the
// same.

#include "fuzz_check.h"

#include "pkg_pubspec/models/ks_pubspec.h"

#include "ks_platform/exception.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace
{

// Equal as values, where a NaN (".nan" in a manifest) equals a NaN: the same value to a reader,
// although no NaN compares equal as a number.
bool sameMeaning(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b)
{
    if (a.is_number_float() && b.is_number_float() && std::isnan(a.get<double>()) && std::isnan(b.get<double>()))
        return true;
    if (a.is_object() || a.is_array()) {
        if (a.type() != b.type() || a.size() != b.size())
            return false;
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if ((a.is_object() && x.key() != y.key()) || !sameMeaning(*x, *y))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<ks::KSPubspec> pubspec;
    try {
        pubspec = ks::KSPubspec::fromString(text);
    } catch (const ks::Exception&) {
        return 0;
    }
    const auto json = pubspec->toJson();
    std::string written;
    try {
        written = pubspec->toString();
    } catch (const ks::Exception&) {
        return 0; // a mapping key that is no text, inside a key no parser knows
    }
    std::optional<ks::KSPubspec> again;
    try {
        again = ks::KSPubspec::fromString(written);
    } catch (const ks::Exception& e) {
        std::fprintf(stderr, "the written manifest does not read back: %s\n--- written:\n%s\n", e.what(),
                     written.c_str());
        KS_FUZZ_CHECK(false);
    }
    if (!sameMeaning(again->toJson(), json)) {
        std::fprintf(stderr, "the written manifest reads back as another one\n--- written:\n%s\n--- read back:\n%s\n",
                     written.c_str(), again->toString().c_str());
        KS_FUZZ_CHECK(false);
    }
    KS_FUZZ_CHECK(again->toString() == written);
    return 0;
}
