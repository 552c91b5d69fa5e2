#pragma once

#include "pkg_state_management/ks_change_notifier.h"

namespace ks
{

// Whether the application's form is valid; the Start button is enabled only while it is.
class MyFormIsValidProvider : public KSChangeNotifier
{
public:
    bool valid() const { return m_valid; }
    // Notifies only when the flag changes.
    void setValid(bool valid);

private:
    bool m_valid = false;
};

} // namespace ks
