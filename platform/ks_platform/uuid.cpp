/*
 * Makes a time-based UUID with libuuid and returns its lower-case text.
 */
#include "ks_platform/uuid.h"

#include <uuid/uuid.h>

namespace ks
{

std::string uuidV1()
{
    uuid_t id;
    uuid_generate_time_safe(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

} // namespace ks
