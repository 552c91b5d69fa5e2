#pragma once

#include "ks_platform/format_exception.h"

namespace ks
{

// A reply that arrived but that the client cannot read as the back-end's answer: empty, not text
// in its charset, not JSON, not a JSON object, or "ok" without a result object. Unlike a refusal
// (ErrorResultException) it tells nothing about the request, like a request that got no reply.
class UnreadableReplyException : public FormatException
{
public:
    using FormatException::FormatException;
};

} // namespace ks
