#pragma once

#include <QLocale>

namespace ks
{

// Qt's own texts (a text field's context menu, the standard dialogs and buttons) in the language
// of the window: Qt's "qtbase" catalogue for a locale, from Qt's translations folder, installed in
// place of the one before. User-interface thread only.
class QtTranslations
{
public:
    // Installs the catalogue for `locale` and removes the one installed before. Answers false when
    // a language other than English has no catalogue: Qt's texts then stay in English, its source
    // language, and a WARNING on the logger "QtTranslations" names the folder looked in.
    static bool use(const QLocale& locale);
};

} // namespace ks
