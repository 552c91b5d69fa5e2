#pragma once

#include <string>

namespace ks
{

// The themes the window can wear: the default theme and six customer themes, Kestrane being the
// maker's own.
enum class KSTheme
{
    Default,
    Korvel,
    QD,
    Ruvo,
    Kestrane,
    Grelstad,
    Tarv,
};

// "KSTheme.Default", ...
std::string toString(KSTheme value);

// The value's name: "Default", "Korvel", ...
std::string nameOf(KSTheme value);

// The theme whose name equals the customer's name, case aside ("KORVEL" gives Korvel); Default
// when none does (also for the empty name).
KSTheme forCustomer(const std::string& name);

} // namespace ks
