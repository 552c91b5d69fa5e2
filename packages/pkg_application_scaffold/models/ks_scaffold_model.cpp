/*
 * Constructs the scaffold model, passing the parent to KSChangeNotifier.
 */
#include "pkg_application_scaffold/models/ks_scaffold_model.h"

namespace ks
{

KSScaffoldModel::KSScaffoldModel(QObject* parent)
    : KSChangeNotifier(parent)
{ }

} // namespace ks
