#pragma once

// Header only; tests that include it link ks_testing_qt.

#include <QString>
#include <QWidget>

#include <cstdlib>

namespace ks::testing
{

// The folder that KS_GRAB_FOLDER names, where tests save pictures for a person to look at; empty
// when it is not set, and then no test saves any.
inline QString pictureFolder()
{
    const char* folder = std::getenv("KS_GRAB_FOLDER");
    return folder ? QString::fromLocal8Bit(folder) : QString();
}

// Saves what `widget` shows as <name>.png in the picture folder, when there is one. Not part of
// what a test checks.
inline void savePicture(QWidget& widget, const QString& name)
{
    if (const QString folder = pictureFolder(); !folder.isEmpty())
        widget.grab().save(folder + "/" + name + ".png");
}

} // namespace ks::testing
