#pragma once

#include "pkg_pubspec/interfaces/dependency.h"
#include "pkg_pubspec/models/key_value.h"
#include "pkg_pubspec/models/uri_text.h"

#include "ks_platform/semver.h"

namespace ks
{

// A dependency on a package of a package server: its version constraint and, optionally, the
// server's address under "hosted". Read as a name with nothing behind it, it is a dependency on any
// version, whose constraint is unset.
class HostedDependency : public KeyValue<VersionConstraint>, public Dependency
{
public:
    HostedDependency(std::string name,
                     std::optional<VersionConstraint> constraint,
                     std::optional<UriText> hosted = {},
                     Unparsed hostedUnparsed = {});

    // The server's address as written.
    const KeyValue<UriText>& hosted() const { return m_hosted; }
    // The keys of a "hosted" mapping other than "url" and "version" (an older manifest's "name").
    const Unparsed& hostedUnparsed() const { return m_hostedUnparsed; }

    const std::string& key() const override { return KeyValue::key(); }
    std::string sortKey() const override;
    // The constraint's text (nothing when unset), or with a server a map of "hosted" and
    // "version", then the keys no parser understood. "hosted" is the address's text, or a map of
    // "url" and its other keys when it has some; "version" moves into that map when the entry keeps
    // a "version" of its own beside it.
    nlohmann::ordered_json description() const override;
    using Dependency::toJson;
    void checkWritable(const std::string& where) const override;

private:
    KeyValue<UriText> m_hosted{"hosted", true};
    Unparsed m_hostedUnparsed;
};

} // namespace ks
