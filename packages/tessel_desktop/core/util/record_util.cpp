/*
 * Checks text against the back-end record-id pattern, refusing blank text before the regex runs.
 */
#include "tessel_desktop/core/util/record_util.h"

#include "pkg_core/constants/ks_regexes.h"
#include "pkg_core/extensions/string_extension.h"

namespace ks
{

bool isRecordId(std::string_view text)
{
    return isNotBlank(text) && std::regex_match(text.begin(), text.end(), reOrientDbRecordId());
}

} // namespace ks
