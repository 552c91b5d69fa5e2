#pragma once

namespace ks
{

// A local tool's presence check.
class AbstractService
{
public:
    virtual ~AbstractService() = default;

    // True when the tool is there; false when it was found but cannot be used (no hint). A missing
    // tool raises LocalServiceNotPresentException with its install hint.
    virtual bool isPresent() = 0;
};

} // namespace ks
