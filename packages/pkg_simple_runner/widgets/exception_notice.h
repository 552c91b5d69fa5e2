#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace ks
{

// The runner's red notice for an exception: the message in white at size 15 on a red box with
// corners of radius 5, 10 of padding inside and 50 of margin outside.
class ExceptionNotice : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb color = 0xFFDC3545;

    explicit ExceptionNotice(const QString& message, QWidget* parent = nullptr);

    QString message() const;
    // The widest the notice may be, margins included; its text wraps within.
    void setMaximumNoticeWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};

// Shows `message` as the exception notice at the top centre of the window that holds `context`,
// dismissing any toast still showing; it comes in with Miui10AnimBuilder over the notice area's
// animation time and goes after 6 s.
void showExceptionNotice(QWidget* context, const QString& message);

} // namespace ks
