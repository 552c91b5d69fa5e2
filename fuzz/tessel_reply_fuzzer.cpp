// The decoding of a back-end reply: the body's bytes by the charset of its content type, then the
// reply's JSON into a typed result. Any reply gives a result or fails with the system's own
// exception, never anything else; a refused call's text is the fixed words and the back-end's
// message.

#include "fuzz_check.h"

#include "pkg_tessel_api/api/error_result_exception.h"
#include "pkg_tessel_api/api/file_persister_messages.h"
#include "pkg_tessel_api/api/folder_persister_messages.h"
#include "pkg_tessel_api/api/metadata_definition_persister_messages.h"
#include "pkg_tessel_api/api/vertx_request.h"

#include "ks_platform/exception.h"
#include "ks_platform/http_response.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace
{

template <class R>
void decodeInto(const std::string& text, const std::function<void(const R&)>& read)
{
    R result;
    try {
        ks::decodeVertxReply("ks.fuzz.persister", text, result);
    } catch (const ks::ErrorResultException& e) {
        KS_FUZZ_CHECK(e.toString().starts_with("Instance of 'ErrorResult'"));
        KS_FUZZ_CHECK(e.errorResult().json().json().is_object());
        return;
    } catch (const ks::Exception&) {
        return;
    }
    KS_FUZZ_CHECK(result.json().json().is_object());
    try {
        read(result);
    } catch (const ks::Exception&) {
        // A value of the wrong type under a key that a getter reads.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first line is the content type (none when it is empty), the rest the body.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string contentType = input.substr(0, split);
    const std::string body = split == std::string::npos ? std::string() : input.substr(split + 1);

    std::string text;
    try {
        text = ks::decodeHttpBody(body, contentType.empty() ? std::nullopt : std::optional(contentType));
    } catch (const ks::Exception&) {
        return 0; // bytes that are not valid in a strict charset
    }

    decodeInto<ks::FilePersisterGetFileByIdResult>(text, [](const auto& r) {
        (void)r.recordId();
        (void)r.metadataDefinitions();
    });
    decodeInto<ks::FilePersisterGetFileStackResult>(text, [](const auto& r) { (void)r.objects(); });
    decodeInto<ks::FilePersisterGetDuplicateFileNamesFromFileGroupResult>(text, [](const auto& r) { (void)r.names(); });
    decodeInto<ks::FilePersisterGetFileHashByIdResult>(text, [](const auto& r) { (void)r.hash(); });
    decodeInto<ks::FolderPersisterGetFolderTreeIdsResult>(text, [](const auto& r) { (void)r.ids(); });
    decodeInto<ks::MetadataDefinitionPersisterGetMetadataDefinitionsResult>(text, [](const auto& r) {
        for (const ks::JsonObject& object : r.objects())
            (void)object.getString("name");
    });
    decodeInto<ks::MetadataDefinitionPersisterGetMetadataDefinitionByIdResult>(text,
                                                                               [](const auto& r) { (void)r.name(); });
    decodeInto<ks::FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult>(text, [](const auto& r) {
        (void)ks::textList(r.json(), "ids");
        (void)ks::valueList(r.json(), "ids");
        (void)r.json().getString("@rid");
    });
    return 0;
}
