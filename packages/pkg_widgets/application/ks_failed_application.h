#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace ks
{

class KSText;

// A web or e-mail address found in a text: where it stands, as written, and what opening it opens.
struct KSTextLink
{
    qsizetype start = 0;
    QString text;
    QUrl url;

    friend bool operator==(const KSTextLink&, const KSTextLink&) = default;
};

// The whole window of an application that cannot start, e.g. because a tool it needs is missing:
// a title bar with `title` and, centred on the page, `message` as white selectable text on a red
// box. Web and e-mail addresses in the message are links, in yellow and exactly as written; a tap
// hands the address to the URL opener. It uses the toolkit's standard light theme and English,
// whatever the rest of the application would have used.
class KSFailedApplication : public QWidget
{
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    static constexpr QRgb kBoxColor = 0xFFF44336;
    static constexpr QRgb kLinkColor = 0xFFFFEB3B;

    // Without an opener, web addresses open through KSUrlOpener and e-mail addresses through the
    // desktop's mail program.
    KSFailedApplication(QString title, QString message, UrlOpener opener = {}, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }
    KSText* titleText() const { return m_titleText; }
    QLabel* messageLabel() const { return m_messageLabel; }

    // The addresses in `text`, in order: http and https addresses and those starting with "www."
    // (opened as http), and e-mail addresses (opened as mailto:). An address ends before white
    // space, a quote or an angle bracket; a full stop at its end is not part of it.
    static std::vector<KSTextLink> findLinks(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openLink(const QString& href);

    QString m_title;
    QString m_message;
    UrlOpener m_opener;
    KSText* m_titleText;
    QLabel* m_messageLabel;
};

} // namespace ks
