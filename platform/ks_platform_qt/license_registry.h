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
    // Adds the entries of a notices text, in its order: for each entry a line of 72 "=", its
    // names one to a line, a line of 72 "-", then its text (trailing blank lines dropped). An
    // entry the list holds already is not added again.
    static void addNotices(const QString& notices);
    // Adds the third-party notices the program embeds as :/ks/third_party_notices.txt (made by
    // the build from dist/licences); false when the program embeds none.
    static bool addBundledNotices();
    // Every entry added so far, in order.
    static const std::vector<LicenseEntry>& licenses();
    // Empties the list (tests).
    static void reset();
};

} // namespace ks
