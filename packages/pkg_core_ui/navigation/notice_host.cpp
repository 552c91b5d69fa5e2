/*
 * Finds the nearest NoticeHost by testing the context object first, then each QObject parent in
 * turn, with a dynamic cast.
 */
#include "pkg_core_ui/navigation/notice_host.h"

#include <QObject>

namespace ks
{

NoticeHost* NoticeHost::of(const QObject* context)
{
    for (const QObject* object = context; object; object = object->parent()) {
        if (auto* host = dynamic_cast<NoticeHost*>(const_cast<QObject*>(object)))
            return host;
    }
    return nullptr;
}

} // namespace ks
