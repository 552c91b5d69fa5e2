#pragma once

#include <QString>
#include <QWidget>

namespace ks
{

// The page of "/empty", shown while the frame starts: an app bar with the title row and nothing
// on its right, and the falling-blocks animation in the middle. No header views, no footer.
class EmptyPage : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyPage(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

private:
    QString m_title;
};

} // namespace ks
