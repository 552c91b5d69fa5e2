#include "pkg_simple_runner/widgets/miui10_anim_builder.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ks
{

double Miui10AnimBuilder::offset(double t)
{
    return (1.0 - t) * 20.0;
}

double Miui10AnimBuilder::opacity(double t)
{
    return std::min(1.0, 0.2 + t);
}

void Miui10AnimBuilder::buildWidget(QWidget* view, double t, QPoint place)
{
    view->move(place + QPoint(0, static_cast<int>(std::lround(offset(t)))));
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity(t));
}

} // namespace ks
