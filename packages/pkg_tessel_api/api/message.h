#pragma once

#include "pkg_core/vo/json_object.h"

#include <string>
#include <vector>

namespace ks
{

// The parameters of a back-end operation: the JSON object that is sent.
class Parameters
{
public:
    virtual ~Parameters() = default;
    virtual const JsonObject& json() const = 0;
    virtual JsonObject& json() = 0;
};

// The result of a back-end operation: the JSON object filled from the reply's "result".
class Result
{
public:
    virtual ~Result() = default;
    virtual const JsonObject& json() const = 0;
    virtual JsonObject& json() = 0;
};

// A parameters or result class that owns its JSON object, empty at first.
template <class Base>
class JsonMessage : public Base
{
public:
    const JsonObject& json() const override { return m_json; }
    JsonObject& json() override { return m_json; }

private:
    JsonObject m_json;
};

// The list of texts under `key`: empty when absent or null, a copy otherwise. TypeError when the
// value is not a list or an item is not a text.
std::vector<std::string> textList(const JsonObject& json, const std::string& key);
// The list under `key` with its items as they are: empty when absent or null. TypeError when the
// value is not a list.
std::vector<JsonObject::Json> valueList(const JsonObject& json, const std::string& key);
// A list of texts as a JSON value.
JsonObject::Json jsonList(const std::vector<std::string>& texts);

} // namespace ks
