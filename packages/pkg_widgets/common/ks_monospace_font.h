#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace ks
{

// Shows its child in the kit's monospace web font ("RobotoMono", embedded); size, colour and the
// rest of the inherited style are kept.
class KSMonospaceFont : public QWidget
{
    Q_OBJECT

public:
    explicit KSMonospaceFont(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    // The family name of the embedded font in the font database, loading it on first use. Needs a
    // QGuiApplication.
    static QString family();
    // `base` in the monospace family.
    static QFont font(const QFont& base = QFont());

private:
    QWidget* m_child;
};

} // namespace ks
