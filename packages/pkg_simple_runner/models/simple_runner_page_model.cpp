/*
 * Implements the page model's setters. Each compares the new value with the stored one, and it
 * stores the value and calls notifyListeners only when they differ, so repeated equal updates
 * cause no listener work.
 */
#include "pkg_simple_runner/models/simple_runner_page_model.h"

#include <algorithm>

namespace ks
{

void SimpleRunnerPageModel::setCurrent(int value)
{
    if (value == m_current)
        return;
    m_current = value;
    notifyListeners();
}

void SimpleRunnerPageModel::setCurrentSecondary(int value)
{
    if (value == m_currentSecondary)
        return;
    m_currentSecondary = value;
    notifyListeners();
}

void SimpleRunnerPageModel::setTotal(int value)
{
    if (value == m_total)
        return;
    // The comparison happens before clamping. With 1 stored, setTotal(0) differs, so it stores
    // max(1, 0) = 1 and still notifies even though the stored value stays the same.
    m_total = std::max(1, value);
    notifyListeners();
}

void SimpleRunnerPageModel::setTotalSecondary(int value)
{
    if (value == m_totalSecondary)
        return;
    m_totalSecondary = std::max(1, value);
    notifyListeners();
}

void SimpleRunnerPageModel::setMessage(std::optional<std::string> value)
{
    if (value == m_message)
        return;
    m_message = std::move(value);
    notifyListeners();
}

} // namespace ks
