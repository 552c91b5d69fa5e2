/*
 * Loads the shipped icon fonts from embedded resources into the application font database when
 * first needed, and hands out fonts that draw only their own glyphs. font asks loadedFamily for
 * the name the database gave a kit family, and loadedFamily keeps one mutex-guarded cache of those
 * answers for the life of the process. fontCodePoint is a separate lookup that moves four
 * materialIcons code points to where the shipped font holds them.
 */
#include "pkg_icons/services/ks_icon_fonts.h"

#include "pkg_icons/assets/ks_icon_glyph.h"

#include "ks_platform/logger.h"

#include <QFontDatabase>
#include <QHash>

#include <mutex>

namespace ks
{

namespace
{

struct FontFile
{
    const QString* kitFamily;
    const char* resource;
};

// A kit family with no row here, such as impositionIcons, matches nothing, so it gets an empty
// name and therefore no font.
const FontFile kFontFiles[] = {
    {&KSIconFontFamily::materialIcons, ":/pkg_icons/fonts/material-design-icons-iconfont/MaterialIcons-Regular.ttf"},
    {&KSIconFontFamily::materialCommunityIcons, ":/pkg_icons/fonts/mdi-font/materialdesignicons-webfont.ttf"},
    {&KSIconFontFamily::antDesign, ":/pkg_icons/fonts/react-native-vector-icons/AntDesign.ttf"},
    {&KSIconFontFamily::foundation, ":/pkg_icons/fonts/react-native-vector-icons/Foundation.ttf"},
};

// abc, 123, format_overline and arrow_drop_down.
const QHash<char32_t, char32_t> kMaterialCodePoints = {
    {0xF05B1, 0xEB94},
    {0xF05B0, 0xEB8D},
    {0xF050D, 0xEB65},
    {0xEE8A, 0xE5C5},
};

// Kit family -> family name in the font database, empty when the font could not be loaded.
QString loadedFamily(const QString& kitFamily)
{
    // Empty results are cached too, so a font that fails to load is tried and warned about once,
    // and later calls return empty at once.
    static std::mutex mutex;
    static QHash<QString, QString> loaded;
    const std::lock_guard lock(mutex);
    const auto known = loaded.constFind(kitFamily);
    if (known != loaded.constEnd())
        return *known;
    QString family;
    for (const FontFile& file : kFontFiles) {
        if (*file.kitFamily != kitFamily)
            continue;
        const int id = QFontDatabase::addApplicationFont(QLatin1String(file.resource));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            Logger::get("KSIconFonts").warning("Icon font " + kitFamily.toStdString() + " could not be loaded");
        else
            family = families.first();
    }
    loaded.insert(kitFamily, family);
    return family;
}

} // namespace

std::optional<QFont> KSIconFonts::font(const QString& kitFamily, int pixelSize)
{
    const QString family = loadedFamily(kitFamily);
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    // Without this, a code point the font lacks could be drawn from another font instead of being
    // left blank.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

char32_t KSIconFonts::fontCodePoint(const QString& kitFamily, char32_t codePoint)
{
    // Code points not in the table pass through unchanged: 0xEE8A becomes 0xE5C5, while 0xE256
    // stays 0xE256.
    if (kitFamily == KSIconFontFamily::materialIcons)
        return kMaterialCodePoints.value(codePoint, codePoint);
    return codePoint;
}

} // namespace ks
