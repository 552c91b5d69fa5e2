#pragma once

#include <QWidget>

namespace ks
{

class KSDepotVersion;
class KSText;

// The footer's build line: the build, revision and version texts of the provided KSBuildVersion
// joined by " • ", in grey at size 12, followed by the update check (KSDepotVersion). Fails with
// "Provider not found: KSBuildVersion" when none is provided above it.
class KSBuildVersionText : public QWidget
{
    Q_OBJECT

public:
    explicit KSBuildVersionText(QWidget* parent = nullptr);

    KSText* text() const { return m_text; }
    KSDepotVersion* depotVersion() const { return m_depotVersion; }

private:
    KSText* m_text;
    KSDepotVersion* m_depotVersion;
};

} // namespace ks
