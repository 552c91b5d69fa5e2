#pragma once

#include <string>

namespace ks
{

// The local command-line tools (and one mounted volume) an application can require.
enum class LocalService
{
    brew,
    crash,
    exif,
    fileToPreview,
    fileToThumbnail,
    fontInfo,
    imageInfo,
    imagesToMovie,
    stowbankMount,
    pdfCustomColors,
    pdfInfo,
    pdfToJpg,
    pdfToJpg2,
    pdfToText,
    pngOptimize,
    removeBackground,
    spreadsheet,
    sqlQuery,
    cpuArchitecture,
};

// "LocalService.<name>"
std::string toString(LocalService value);

} // namespace ks
