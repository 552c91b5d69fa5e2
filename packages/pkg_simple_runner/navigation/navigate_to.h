#pragma once

#include <QString>

class QObject;

namespace ks
{

// Replaces the navigator's current page (navigatorKey) by a new page of `route`, built by the
// route map provided in the tree, with no way back: the replaced page is deleted once the new
// one shows. A name the map lacks, or no navigator, fails before anything changes.
// User-interface thread only.
void navigateTo(const QObject* context, const QString& route);

// The route name of the navigator's current page; empty when there is none.
QString currentRouteName();

} // namespace ks
