// The JSON reader of peer replies: any text decodes or gives an empty map, nothing decoded nests
// deeper than the limit, and what prints reads back as the same value.

#include "fuzz_check.h"

#include "pkg_core/utils/json_text_check.h"
#include "pkg_core/vo/json_object.h"

#include "ks_platform/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

std::size_t depthOf(const ks::JsonObject::Json& value)
{
    std::size_t deepest = 0;
    if (value.is_structured()) {
        for (const auto& item : value)
            deepest = std::max(deepest, depthOf(item));
        return deepest + 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ks::JsonObject object = ks::JsonObject::fromJsonString(text);
    KS_FUZZ_CHECK(depthOf(object.json()) <= ks::kMaxJsonNesting);

    // The map face never fails on a map, whatever the values are.
    for (const std::string& key : object.keys()) {
        KS_FUZZ_CHECK(object.containsKey(key));
        try {
            (void)object.getString(key);
        } catch (const ks::Exception&) { }
        try {
            (void)object.getObject(key);
        } catch (const ks::Exception&) { }
        try {
            (void)object.getObjects(key);
        } catch (const ks::Exception&) { }
    }

    std::string printed;
    try {
        printed = object.toString();
    } catch (const ks::Exception&) {
        return 0; // a text that is no UTF-8
    }
    KS_FUZZ_CHECK(ks::JsonObject::fromJsonString(printed) == object);
    return 0;
}
