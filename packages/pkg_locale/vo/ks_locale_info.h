#pragma once

#include <QLocale>
#include <QString>

namespace ks
{

// One supported locale, as its text ("nl_NL", "en_US").
class KSLocaleInfo
{
public:
    explicit KSLocaleInfo(QString locale);

    const QString& locale() const { return m_locale; }

    // The locale whose language is the text before the first "_" and whose country is the text
    // after the last "_".
    QLocale toLocale() const;

    friend bool operator==(const KSLocaleInfo&, const KSLocaleInfo&) = default;

private:
    QString m_locale;
};

} // namespace ks
