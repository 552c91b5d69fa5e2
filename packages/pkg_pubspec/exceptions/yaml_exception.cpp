/*
 * An exception for YAML errors, whose text puts the class name before the message.
 */
#include "pkg_pubspec/exceptions/yaml_exception.h"

namespace ks
{

YamlException::YamlException(const std::string& message)
    : Exception(message)
{ }

std::string YamlException::toString() const
{
    return "YamlException: " + message();
}

} // namespace ks
