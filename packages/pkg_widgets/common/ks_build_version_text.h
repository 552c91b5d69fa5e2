#pragma once

#include <QColor>
#include <QWidget>

namespace ks
{

class KSDepotVersion;
class KSText;

// The footer's build line: the build, revision and version texts of the provided KSBuildVersion
// joined by " • ", in grey at size 12 (a darker or lighter grey where that grey would not read on
// the ground), followed by the update check (KSDepotVersion). Given less room than it needs, the
// text ends in "…". Fails with "Provider not found: KSBuildVersion" when none is provided above it.
class KSBuildVersionText : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kColor = 0xFF9E9E9E;

    explicit KSBuildVersionText(QWidget* parent = nullptr);

    KSText* text() const { return m_text; }
    KSDepotVersion* depotVersion() const { return m_depotVersion; }

protected:
    bool event(QEvent* event) override;

private:
    void applyTheme();

    KSText* m_text;
    KSDepotVersion* m_depotVersion;
};

} // namespace ks
