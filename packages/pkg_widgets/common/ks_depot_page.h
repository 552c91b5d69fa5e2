#pragma once

#include <QWidget>

#include <chrono>

namespace ks
{

class KSIcon;
class KSTooltip;

// The footer's package-page icon: the depot icon (24, the primary colour in a light theme, the
// icon theme's colour in a dark one) under a tooltip naming the public package registry; a click
// opens the running package's page on the package server in the browser. Screen readers know it
// as a button "Package page" that says what it does, in the window's language.
class KSDepotPage : public QWidget
{
    Q_OBJECT

public:
    // The tooltip: the domain name of the public package registry.
    static const QString kRegistryDomain;

    explicit KSDepotPage(QWidget* parent = nullptr);

    KSTooltip* tooltip() const { return m_tooltip; }
    KSIcon* icon() const { return m_icon; }

    // How long the notice of a build without a package server stays.
    static constexpr std::chrono::milliseconds kNoServerNoticeDuration{15000};

    // What a click does: opens base + "/packages/" + the provided build version's package name
    // ("unknown" without one). Without a package server, a notice in the window says so instead.
    void click();

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void nameForScreenReaders(QWidget* well);

    KSIcon* m_icon;
    KSTooltip* m_tooltip = nullptr;
};

} // namespace ks
