/*
 * Gives each icon drawn from the Lucide set its SVG text, read from resources embedded in this
 * library and rewritten into a compact, single-line black form. A table ties icon values to file
 * names. of() looks an icon up, reads and normalises the named file on first need, and caches both
 * the text per name and the result per icon under one mutex. Icons absent from the table get a
 * null result, which is cached too, and the returned objects live until the program ends.
 */
#include "pkg_icons/assets/ks_lucide_icons_svg.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace ks
{

namespace
{

struct SvgEntry
{
    KSIcons icon;
    // The file name within the set's folder, without the ".svg" suffix that readSvg adds. Several
    // icons can share one, as clear and close both use "x".
    const char* name;
};

// The icon of the set drawn for each value; values without an entry are font glyphs.
constexpr SvgEntry kSvgEntries[] = {
    {KSIcons::add, "square-plus"},
    {KSIcons::application, "settings"},
    {KSIcons::applications, "layout-grid"},
    {KSIcons::arrangeAllDown, "chevrons-down"},
    {KSIcons::arrangeAllUp, "chevrons-up"},
    {KSIcons::arrangeBottom, "arrow-down-to-line"},
    {KSIcons::arrangeDownward, "arrow-down"},
    {KSIcons::arrangeTop, "arrow-up-to-line"},
    {KSIcons::arrangeUpward, "arrow-up"},
    {KSIcons::arrowLeft, "arrow-left"},
    {KSIcons::arrowRight, "arrow-right"},
    {KSIcons::aspectRatio, "ratio"},
    {KSIcons::blocked, "ban"},
    {KSIcons::bugReport, "bug"},
    {KSIcons::campaign, "megaphone"},
    {KSIcons::chart, "chart-column"},
    {KSIcons::chat, "message-circle"},
    {KSIcons::chatMessage, "message-square-text"},
    {KSIcons::check, "check"},
    {KSIcons::checkboxChecked, "square-check"},
    {KSIcons::checkboxUnchecked, "square"},
    {KSIcons::chevronsLeft, "chevrons-left"},
    {KSIcons::chevronsRight, "chevrons-right"},
    {KSIcons::children, "network"},
    {KSIcons::clear, "x"},
    {KSIcons::close, "x"},
    {KSIcons::cloudUpload, "cloud-upload"},
    {KSIcons::collapseAll, "list-collapse"},
    {KSIcons::confirm, "circle-check"},
    {KSIcons::contract, "shrink"},
    {KSIcons::copy, "copy"},
    {KSIcons::create, "file-plus"},
    {KSIcons::customer, "building-2"},
    {KSIcons::darkMode, "moon"},
    {KSIcons::dashboard, "layout-dashboard"},
    {KSIcons::dataArray, "brackets"},
    {KSIcons::dataObject, "braces"},
    {KSIcons::decrement, "minus"},
    {KSIcons::devices, "monitor-smartphone"},
    {KSIcons::diskFull, "hard-drive-download"},
    {KSIcons::dna, "dna"},
    {KSIcons::down, "chevron-down"},
    {KSIcons::duplicate, "copy-plus"},
    {KSIcons::edit, "pencil"},
    {KSIcons::error, "server-crash"},
    {KSIcons::expand, "expand"},
    {KSIcons::expandAll, "list-tree"},
    {KSIcons::export_, "upload"},
    {KSIcons::eyeOff, "eye-off"},
    {KSIcons::eyeOn, "eye"},
    {KSIcons::fastForward, "fast-forward"},
    {KSIcons::fastRewind, "rewind"},
    {KSIcons::fieldSelect, "text-cursor-input"},
    {KSIcons::file, "file"},
    {KSIcons::fileContent, "file-text"},
    {KSIcons::fileDownload, "file-down"},
    {KSIcons::fileSystem, "folder-tree"},
    {KSIcons::fileUpload, "file-up"},
    {KSIcons::firstPage, "chevron-first"},
    {KSIcons::focus, "focus"},
    {KSIcons::folder, "folder"},
    {KSIcons::folderCheck, "folder-check"},
    {KSIcons::folderDownload, "folder-down"},
    {KSIcons::folderLock, "folder-lock"},
    {KSIcons::folderPen, "folder-pen"},
    {KSIcons::folderSync, "folder-sync"},
    {KSIcons::formatAlignCenter, "align-center"},
    {KSIcons::formatAlignJustify, "align-justify"},
    {KSIcons::formatAlignLeft, "align-left"},
    {KSIcons::formatAlignRight, "align-right"},
    {KSIcons::formatBold, "bold"},
    {KSIcons::formatColorBackground, "paint-bucket"},
    {KSIcons::formatColorForeground, "baseline"},
    {KSIcons::formatItalic, "italic"},
    {KSIcons::formatStrikethrough, "strikethrough"},
    {KSIcons::formatUnderline, "underline"},
    {KSIcons::fullscreen, "expand"},
    {KSIcons::harddisk, "hard-drive"},
    {KSIcons::help, "circle-question-mark"},
    {KSIcons::history, "history"},
    {KSIcons::hourglass, "hourglass"},
    {KSIcons::image, "image"},
    {KSIcons::imageFailed, "image-off"},
    {KSIcons::imagebank, "images"},
    {KSIcons::import, "download"},
    {KSIcons::importExport, "arrow-down-up"},
    {KSIcons::increment, "plus"},
    {KSIcons::info, "info"},
    {KSIcons::key, "key"},
    {KSIcons::knowledgeBase, "book-open"},
    {KSIcons::lastPage, "chevron-last"},
    {KSIcons::layers, "layers"},
    {KSIcons::lightMode, "sun"},
    {KSIcons::lineEast, "move-right"},
    {KSIcons::lineNorth, "move-up"},
    {KSIcons::lineNorthEast, "move-up-right"},
    {KSIcons::lineSouthEast, "move-down-right"},
    {KSIcons::list, "list"},
    {KSIcons::listFilter, "list-filter"},
    {KSIcons::lockClose, "lock"},
    {KSIcons::lockOpen, "lock-open"},
    {KSIcons::login, "log-in"},
    {KSIcons::logout, "log-out"},
    {KSIcons::mail, "mail"},
    {KSIcons::menu, "menu"},
    {KSIcons::messages, "messages-square"},
    {KSIcons::metadata, "tags"},
    {KSIcons::minus, "minus"},
    {KSIcons::more, "ellipsis-vertical"},
    {KSIcons::moveCopy, "copy"},
    {KSIcons::moveOneRight, "arrow-right-to-line"},
    {KSIcons::next, "chevron-right"},
    {KSIcons::notOk, "circle-x"},
    {KSIcons::ok, "circle-check"},
    {KSIcons::openExternal, "external-link"},
    {KSIcons::overwrite, "file-pen"},
    {KSIcons::paste, "clipboard-paste"},
    {KSIcons::pause, "pause"},
    {KSIcons::play, "play"},
    {KSIcons::plus, "plus"},
    {KSIcons::previous, "chevron-left"},
    {KSIcons::depot, "globe"},
    {KSIcons::publish, "send"},
    {KSIcons::questionAnswer, "messages-square"},
    {KSIcons::queue, "list-ordered"},
    {KSIcons::radioButtonChecked, "circle-dot"},
    {KSIcons::radioButtonUnchecked, "circle"},
    {KSIcons::redo, "redo-2"},
    {KSIcons::reformat, "wand-sparkles"},
    {KSIcons::refresh, "refresh-cw"},
    {KSIcons::remove, "square-minus"},
    {KSIcons::rename, "pencil-line"},
    {KSIcons::restart, "rotate-ccw"},
    {KSIcons::restore, "archive-restore"},
    {KSIcons::save, "save"},
    {KSIcons::search, "search"},
    {KSIcons::server, "server"},
    {KSIcons::serverOffline, "server-off"},
    {KSIcons::services, "server-cog"},
    {KSIcons::settings, "settings"},
    {KSIcons::shapeBlank, "square-dashed"},
    {KSIcons::shapeCircle, "circle"},
    {KSIcons::shapeContainer, "box"},
    {KSIcons::shapeEllipse, "ellipse"},
    {KSIcons::shapeGrid, "grid-3x3"},
    {KSIcons::shapeGroup, "group"},
    {KSIcons::shapeImage, "image"},
    {KSIcons::shapeNone, "circle-off"},
    {KSIcons::shapePage, "file"},
    {KSIcons::shapePlaceholder, "rectangle-ellipsis"},
    {KSIcons::shapeRectangle, "rectangle-horizontal"},
    {KSIcons::shapeText, "type"},
    {KSIcons::shapeTriangle, "triangle"},
    {KSIcons::shoppingBasket, "shopping-basket"},
    {KSIcons::shoppingCart, "shopping-cart"},
    {KSIcons::shoppingCartAdd, "shopping-cart-plus"},
    {KSIcons::skip, "skip-forward"},
    {KSIcons::subscript, "subscript"},
    {KSIcons::superscript, "superscript"},
    {KSIcons::swap, "arrow-left-right"},
    {KSIcons::toggle, "toggle-left"},
    {KSIcons::tool, "wrench"},
    {KSIcons::touchUp, "pointer"},
    {KSIcons::transform, "move"},
    {KSIcons::trash, "trash-2"},
    {KSIcons::undo, "undo-2"},
    {KSIcons::ungroup, "ungroup"},
    {KSIcons::up, "chevron-up"},
    {KSIcons::updateScripts, "file-code"},
    {KSIcons::user, "user"},
    {KSIcons::userGroup, "users"},
    {KSIcons::userSettings, "user-cog"},
    {KSIcons::users, "users"},
    {KSIcons::validate, "circle-check"},
    {KSIcons::valueAdd, "plus"},
    {KSIcons::valueSubtract, "minus"},
    {KSIcons::verticalAlignBottom, "align-vertical-justify-end"},
    {KSIcons::verticalAlignCenter, "align-vertical-justify-center"},
    {KSIcons::verticalAlignTop, "align-vertical-justify-start"},
    {KSIcons::vertx, "waypoints"},
    {KSIcons::viewList, "list"},
    {KSIcons::viewPreview, "scan-eye"},
    {KSIcons::viewTable, "table"},
    {KSIcons::viewTile, "layout-grid"},
    {KSIcons::viewUnhandled, "monitor-x"},
    {KSIcons::warning, "triangle-alert"},
    {KSIcons::warningDiap, "octagon-alert"},
    {KSIcons::webServer, "server"},
    {KSIcons::zoomIn, "zoom-in"},
    {KSIcons::zoomOut, "zoom-out"},
    {KSIcons::zoomToggle, "search"},
};

// Removes every part of `text` from an occurrence of `start` to the next `end`, both included. With
// `afterBlanks`, only an occurrence that follows white space counts, and that white space goes too.
void removeSpans(QString& text, QStringView start, QStringView end, bool afterBlanks)
{
    // Worked example: in <svg class="a"> with start class=", end " and afterBlanks, the match at 5
    // backs up to the space at 4. The closing quote is found at 13, and ten characters go, leaving
    // <svg>.
    qsizetype at = 0;
    while ((at = text.indexOf(start, at)) >= 0) {
        qsizetype from = at;
        while (afterBlanks && from > 0 && text.at(from - 1).isSpace())
            --from;
        // A match with no white space before it, such as the tail of a longer attribute name, is
        // stepped over, and the search goes on after it.
        if (afterBlanks && from == at) {
            at += start.size();
            continue;
        }
        const qsizetype close = text.indexOf(end, at + start.size());
        // With no closing text, the rest is left as it is, including this unclosed occurrence.
        if (close < 0)
            return;
        text.remove(from, close + end.size() - from);
        // Search again from where the removed span began, since the text after it has shifted
        // down. An occurrence right after the removed one is still found.
        at = from;
    }
}

// The files ship as the set publishes them (a licence comment, a class attribute, one attribute per
// line, "currentColor"); the kit's texts are the compact black form. Plain text search, not regular
// expressions: the icons of the first window are read at start-up.
QString normalised(const QString& file)
{
    QString text = file;
    // Comments go first, so any class attribute written inside one is removed with the comment and
    // never handled on its own.
    removeSpans(text, u"<!--", u"-->", false);
    // Only class attributes preceded by white space are removed, and that white space goes with
    // them, so <svg class="x" width becomes <svg width.
    removeSpans(text, u"class=\"", u"\"", true);
    // The set paints with currentColor; black makes it match the drawings from
    // KSImpositionIcons::svg.
    text.replace(QStringLiteral("currentColor"), QStringLiteral("#000000"));
    QStringList parts;
    // Each line is trimmed and blank ones are dropped; the rest are joined by single spaces into
    // one line.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    QString svg = parts.join(QLatin1Char(' '));
    // A closing bracket that stood on its own line follows a space after the join, so width="24" >
    // becomes width="24">.
    svg.replace(QStringLiteral(" >"), QStringLiteral(">"));
    // Then white space between elements goes, so <svg ...> <path .../> </svg> becomes <svg
    // ...><path .../></svg>.
    svg.replace(QStringLiteral("> <"), QStringLiteral("><"));
    // Ends with a newline, as the text from KSImpositionIcons::svg does.
    return svg + QLatin1Char('\n');
}

QString readSvg(const char* name)
{
    // A Qt resource path with the name inserted as Latin-1, so "x" opens
    // :/pkg_icons/icons/lucide-static/x.svg.
    const QString path = QStringLiteral(":/pkg_icons/icons/lucide-static/%1.svg").arg(QLatin1String(name));
    QFile file(path);
    // The files are embedded in this library: a missing one is a packaging fault.
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("Embedded icon missing: " + path.toStdString());
    // The whole file is read and decoded as UTF-8 before normalising.
    return normalised(QString::fromUtf8(file.readAll()));
}

} // namespace

const KSLucideIconsSvg* KSLucideIconsSvg::of(KSIcons icon)
{
    // Each text is read from the embedded set when its icon is first asked for: a window shows a
    // handful of the 191, and reading them all costs a start-up a noticeable share of its time.
    // Icons of one name share their text.
    static std::mutex mutex;
    // Holds one entry per icon ever asked for, including null for icons without a table entry, so
    // repeated misses skip the table scan. The objects sit behind unique_ptr, so their addresses
    // stay fixed when the map grows.
    static std::unordered_map<KSIcons, std::unique_ptr<const KSLucideIconsSvg>> made;
    // Normalised texts by file name, so icons sharing a name read and normalise the file once.
    static QHash<QString, QString> texts;
    // The lock spans the file read, so concurrent first requests for one icon read it once and all
    // get the same object. If readSvg throws, nothing has been stored yet and the guard releases
    // the lock, so a later call tries again.
    const std::lock_guard lock(mutex);
    if (const auto known = made.find(icon); known != made.end())
        return known->second.get();
    std::unique_ptr<const KSLucideIconsSvg> svg;
    // A linear scan that uses the first entry for the icon.
    for (const SvgEntry& entry : kSvgEntries) {
        if (entry.icon != icon)
            continue;
        const QString name = QLatin1String(entry.name);
        auto text = texts.find(name);
        if (text == texts.end())
            text = texts.insert(name, readSvg(entry.name));
        svg = std::make_unique<const KSLucideIconsSvg>(name, *text);
        break;
    }
    // The find above missed, so emplace always inserts. svg is still null when the icon has no
    // entry, and that null is what the call returns.
    return made.emplace(icon, std::move(svg)).first->second.get();
}

int KSLucideIconsSvg::count()
{
    // Counts table entries, not distinct files, so icons that share a name are each counted.
    return static_cast<int>(std::size(kSvgEntries));
}

} // namespace ks
