#pragma once

#include <QPointer>
#include <QStackedWidget>

namespace ks
{

// The application's navigator: the stacked widget of the root that holds the current route's
// page. It is null until the root sets it and again once that widget is gone. Code outside the
// view tree uses it as the context of a provider lookup, which finds nothing while it is null:
//
//     auto feedback = KSProvider<FeedbackData>::maybeOf(navigatorKey);
//
// User-interface thread only.
extern QPointer<QStackedWidget> navigatorKey;

} // namespace ks
