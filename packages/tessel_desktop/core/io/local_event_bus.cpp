/*
 * Builds the desktop's local event bus and hands the bus itself to its font-loader and mail-queue
 * handlers.
 */
#include "tessel_desktop/core/io/local_event_bus.h"

namespace ks
{

LocalEventBus::LocalEventBus()
    : m_fontLoaderEventHandling(*this)
    , m_mailQueueEventHandling(*this)
{ }

} // namespace ks
