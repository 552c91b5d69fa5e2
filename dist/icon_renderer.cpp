// Renders the application's SVG icon as PNG files, at build time:
//   icon_renderer ICON.svg OUTDIR hicolor   OUTDIR/<n>x<n>/apps/<name>.png (the freedesktop icon theme)
//   icon_renderer ICON.svg OUTDIR iconset   OUTDIR/icon_<n>x<n>[@2x].png (macOS iconutil's input)

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace
{

bool render(QSvgRenderer& svg, int side, const QString& file)
{
    // Filling with transparent keeps the area the SVG leaves unpainted see-through in the PNG.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // The painter must end before the image is saved.
    painter.end();
    // mkpath creates missing directories such as <n>x<n>/apps; a failure prints the path and
    // returns false.
    if (!QDir().mkpath(QFileInfo(file).path()) || !image.save(file, "PNG")) {
        std::fprintf(stderr, "icon_renderer: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // No display at build time.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4 || (arguments[3] != "hicolor" && arguments[3] != "iconset")) {
        std::fprintf(stderr, "usage: icon_renderer ICON.svg OUTDIR hicolor|iconset\n");
        return 2;
    }
    QSvgRenderer svg(arguments[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "icon_renderer: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    const QString out = arguments[2];
    // completeBaseName drops only the last suffix, so "app.icon.svg" gives "app.icon".
    const QString name = QFileInfo(arguments[1]).completeBaseName();
    // With &= a failed size does not stop the others; each file is tried and any failure makes the
    // exit code 1.
    bool written = true;
    if (arguments[3] == "hicolor") {
        for (const int side : {16, 24, 32, 48, 64, 128, 256, 512})
            written &= render(svg, side, QStringLiteral("%1/%2x%2/apps/%3.png").arg(out).arg(side).arg(name));
    } else {
        for (const int side : {16, 32, 128, 256, 512}) {
            written &= render(svg, side, QStringLiteral("%1/icon_%2x%2.png").arg(out).arg(side));
            written &= render(svg, 2 * side, QStringLiteral("%1/icon_%2x%2@2x.png").arg(out).arg(side));
        }
    }
    return written ? 0 : 1;
}
