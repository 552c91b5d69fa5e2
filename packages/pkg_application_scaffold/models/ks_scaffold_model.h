#pragma once

#include "pkg_state_management/ks_change_notifier.h"

namespace ks
{

// The model every KSScaffold listens to: a notification refreshes every scaffold of the window.
// It carries nothing that anything reads yet.
class KSScaffoldModel : public KSChangeNotifier
{
    Q_OBJECT

public:
    explicit KSScaffoldModel(QObject* parent = nullptr);
};

} // namespace ks
