/*
 * Keeps the process-wide licence list in a function-local static vector. addLicense appends to it
 * directly. addNotices parses a notices text into entries and appends the new ones.
 * addBundledNotices reads the embedded notices resource and passes it to addNotices. licenses()
 * returns the list in the order entries were added, and reset() empties it.
 */
#include "ks_platform_qt/license_registry.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace ks
{
namespace
{

std::vector<LicenseEntry>& entries()
{
    // Built on the first call, so the list does not depend on the order in which translation units
    // are initialised.
    static std::vector<LicenseEntry> list;
    return list;
}

} // namespace

void LicenseRegistry::addLicense(LicenseEntry entry)
{
    entries().push_back(std::move(entry));
}

void LicenseRegistry::addNotices(const QString& notices)
{
    const QString entryRule(72, u'=');
    const QString textRule(72, u'-');
    std::optional<LicenseEntry> entry;
    bool inNames = false;
    QStringList text;
    // Closes the entry under way. It drops trailing whitespace-only lines, joins the rest with
    // newlines, and adds the entry only when no equal one (same packages and same text) is listed.
    // It runs at each "=" rule and once after the loop, so the last entry is kept too.
    const auto finish = [&] {
        if (!entry)
            return;
        while (!text.isEmpty() && text.back().trimmed().isEmpty())
            text.removeLast();
        entry->text = text.join(u'\n');
        if (std::find(entries().begin(), entries().end(), *entry) == entries().end())
            addLicense(std::move(*entry));
        entry.reset();
        text.clear();
    };
    // Lines before the first "=" rule are skipped. Example: "=…\nfoo\nbar\n-…\nMIT text\n\n" gives
    // packages {foo, bar} and text "MIT text".
    for (const QString& line : notices.split(u'\n')) {
        if (line == entryRule) {
            finish();
            entry = LicenseEntry{};
            inNames = true;
        } else if (!entry) {
            continue;
        } else if (inNames && line == textRule) {
            inNames = false;
        } else if (inNames) {
            entry->packages << line;
        } else {
            text << line;
        }
    }
    finish();
}

bool LicenseRegistry::addBundledNotices()
{
    QFile file(QStringLiteral(":/ks/third_party_notices.txt"));
    // False when the resource is absent or cannot be opened; the list is then unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    addNotices(QString::fromUtf8(file.readAll()));
    return true;
}

const std::vector<LicenseEntry>& LicenseRegistry::licenses()
{
    return entries();
}

void LicenseRegistry::reset()
{
    entries().clear();
}

} // namespace ks
