#pragma once

#include "pkg_state_management/ks_change_notifier.h"

#include <optional>
#include <string>

namespace ks
{

// The progress of the running job as the runner page shows it: the main counter, the secondary
// counter within the current item and the name of that item. All counters start at 1.
class SimpleRunnerPageModel : public KSChangeNotifier
{
    Q_OBJECT

public:
    int current() const { return m_current; }
    int total() const { return m_total; }
    int currentSecondary() const { return m_currentSecondary; }
    int totalSecondary() const { return m_totalSecondary; }
    const std::optional<std::string>& message() const { return m_message; }

    // Store and notify only when the value changes.
    void setCurrent(int value);
    void setCurrentSecondary(int value);
    // Notify whenever the value differs from the stored one; a value below 1 is stored as 1.
    void setTotal(int value);
    void setTotalSecondary(int value);
    void setMessage(std::optional<std::string> value);

private:
    int m_current = 1;
    int m_total = 1;
    int m_currentSecondary = 1;
    int m_totalSecondary = 1;
    std::optional<std::string> m_message;
};

} // namespace ks
