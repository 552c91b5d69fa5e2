#pragma once

#include "pkg_tessel_api/api/message.h"

#include <optional>
#include <string>

namespace ks
{

// A reply the back-end refused: its JSON object is a copy of the whole reply.
class ErrorResult : public JsonMessage<Result>
{
public:
    // Copies every top-level entry of the reply; nothing when there is none.
    static ErrorResult fromJson(const std::optional<JsonObject>& reply);

    // "Instance of 'ErrorResult'": it has no text of its own.
    std::string toString() const;
};

} // namespace ks
