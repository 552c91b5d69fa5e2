#pragma once

#include <QString>
#include <QWidget>

namespace ks
{

// The badge of a title in the app bar: a white ring 2 wide around a circle in the colour derived
// from the title's head, holding the application icon (24) in black or white, whichever reads
// better on that colour.
class HeaderIcon : public QWidget
{
    Q_OBJECT

public:
    explicit HeaderIcon(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    // The text before the first " - " when the title holds one, else its first blank-separated
    // word ("KORVEL" of "KORVEL - shop duplicates (Tessel 3.0)").
    static QString head(const QString& title);
    // The fill of the inner circle, and the icon's colour on it.
    QColor fillColor() const;
    QColor iconColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace ks
