/*
 * Names the KSTheme values and finds the theme for a customer name. The search compares
 * lower-cased names over kValues and falls back to Default.
 */
#include "pkg_themes/enums/ks_theme.h"

#include <QString>

namespace ks
{

namespace
{

// The search list: a value left out here can never be found by forCustomer.
constexpr KSTheme kValues[] = {
    KSTheme::Default, KSTheme::Korvel, KSTheme::QD, KSTheme::Ruvo, KSTheme::Kestrane, KSTheme::Grelstad, KSTheme::Tarv,
};

} // namespace

std::string toString(KSTheme value)
{
    std::string text = "KSTheme.";
    text += nameOf(value);
    return text;
}

std::string nameOf(KSTheme value)
{
    switch (value) {
    case KSTheme::Default:
        return "Default";
    case KSTheme::Korvel:
        return "Korvel";
    case KSTheme::QD:
        return "QD";
    case KSTheme::Ruvo:
        return "Ruvo";
    case KSTheme::Kestrane:
        return "Kestrane";
    case KSTheme::Grelstad:
        return "Grelstad";
    case KSTheme::Tarv:
        return "Tarv";
    }
    // Reached only for a value outside the listed enumerators.
    return "Default";
}

KSTheme forCustomer(const std::string& name)
{
    // Customer names are user text: lower-case them as Unicode, not byte by byte.
    const QString wanted = QString::fromStdString(name).toLower();
    // The first value whose lower-cased name equals the wanted name is returned. No name is empty,
    // so an empty name always gets Default.
    for (const KSTheme value : kValues)
        if (QString::fromStdString(nameOf(value)).toLower() == wanted)
            return value;
    return KSTheme::Default;
}

} // namespace ks
