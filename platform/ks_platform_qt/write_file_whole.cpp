#include "ks_platform_qt/write_file_whole.h"

#include "ks_platform/exception.h"

#include <QFile>
#include <QSaveFile>

namespace ks
{
namespace
{

[[noreturn]] void fail(const std::filesystem::path& path, const QString& reason)
{
    throw Exception("Cannot write \"" + path.string() + "\": " + reason.toStdString());
}

} // namespace

void writeFileWhole(const std::filesystem::path& path, std::string_view bytes)
{
    if (path.empty())
        throw Exception("Cannot write \"\": no file name given");
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path.native())));
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    if (!file.commit())
        fail(path, file.errorString());
}

} // namespace ks
