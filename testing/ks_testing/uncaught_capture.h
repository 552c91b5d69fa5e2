#pragma once

#include "ks_platform/uncaught.h"

#include <string>
#include <vector>

namespace ks::testing
{

// Takes the place of the uncaught-failure handler while it lives and keeps the text of every
// failure handed to ks::reportUncaught (what() of a std::exception, "?" otherwise). The previous
// handler is restored on destruction, also when an assertion ends the test early.
class UncaughtCapture
{
public:
    UncaughtCapture();
    ~UncaughtCapture();
    UncaughtCapture(const UncaughtCapture&) = delete;
    UncaughtCapture& operator=(const UncaughtCapture&) = delete;

    const std::vector<std::string>& messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
    UncaughtHandler m_previous;
};

} // namespace ks::testing
