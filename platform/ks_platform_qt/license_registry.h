#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ks
{

// One entry of the licence list: the packages it covers and its text.
struct LicenseEntry
{
    QStringList packages;
    QString text;

    friend bool operator==(const LicenseEntry&, const LicenseEntry&) = default;
};

// The toolkit's licence list: what the about box offers to show beside the application.
// User-interface thread only.
class LicenseRegistry
{
public:
    static void addLicense(LicenseEntry entry);
    // Every entry added so far, in order.
    static const std::vector<LicenseEntry>& licenses();
    // Empties the list (tests).
    static void reset();
};

} // namespace ks
