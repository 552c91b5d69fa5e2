/*
 * Loads the two embedded monospace font files into the application font database once per process,
 * remembers the first family name they register, and falls back to the platform's fixed-pitch
 * family when neither loads. The widget puts its child in a zero-margin layout and sets a font
 * that carries only that family, so other font properties still come from the parent. font()
 * applies the same family to any given font.
 */
#include "pkg_widgets/common/ks_monospace_font.h"

#include "ks_platform/logger.h"

#include <QFontDatabase>
#include <QVBoxLayout>

#include <mutex>

namespace ks
{

KSMonospaceFont::KSMonospaceFont(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child != nullptr)
        layout->addWidget(m_child);
    // Only the family is resolved in this font: everything else stays inherited.
    QFont monospace;
    monospace.setFamilies({family()});
    setFont(monospace);
}

QString KSMonospaceFont::family()
{
    // call_once runs the loading exactly once, even when several threads ask first, and every
    // later call returns the cached name.
    static std::once_flag once;
    static QString loaded;
    std::call_once(once, [] {
        const char* files[] = {":/pkg_widgets/fonts/roboto-mono/RobotoMono_400Regular.ttf",
                               ":/pkg_widgets/fonts/roboto-mono/RobotoMono_700Bold.ttf"};
        for (const char* file : files) {
            // A file that fails to load gives an id whose family list is empty, so it is logged
            // and skipped.
            const int id = QFontDatabase::addApplicationFont(QLatin1String(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (families.isEmpty())
                Logger::get("KSMonospaceFont").warning(std::string("Font could not be loaded: ") + file);
            else if (loaded.isEmpty())
                loaded = families.first();
        }
        // Without the embedded font the platform's fixed-pitch font still keeps columns aligned.
        if (loaded.isEmpty())
            loaded = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    });
    return loaded;
}

QFont KSMonospaceFont::font(const QFont& base)
{
    QFont result = base;
    result.setFamilies({family()});
    return result;
}

} // namespace ks
