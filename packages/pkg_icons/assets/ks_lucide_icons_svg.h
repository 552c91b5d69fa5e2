#pragma once

#include "pkg_icons/enums/ks_icons.h"

#include <QString>

#include <utility>

namespace ks
{

// One icon of the line-icon set: its name in the set ("square-plus") and its SVG text. Every text has
// the set's form: a 24 by 24 <svg> with fill "none", stroke "#000000", stroke-width="2" (once) and
// round caps and joins, its shapes in stroke form, and a closing line break.
class KSLucideIconsSvg
{
public:
    KSLucideIconsSvg(QString name, QString svg)
        : m_name(std::move(name))
        , m_svg(std::move(svg))
    { }

    const QString& name() const { return m_name; }
    const QString& svg() const { return m_svg; }

    // The SVG of an icon, none for the icons that are glyphs of an icon font. A text is read from the
    // embedded set when its icon is first asked for and kept for the life of the process.
    static const KSLucideIconsSvg* of(KSIcons icon);

    // How many icons have an SVG.
    static int count();

private:
    QString m_name;
    QString m_svg;
};

} // namespace ks
