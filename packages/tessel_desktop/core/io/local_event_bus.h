#pragma once

#include "tessel_desktop/core/io/font_loader_event_handling.h"
#include "tessel_desktop/core/io/mail_queue_event_handling.h"

#include "pkg_tessel_api/io/handlers/error_event_handling.h"
#include "pkg_tessel_api/io/handlers/user_event_handling.h"
#include "pkg_tessel_api/io/local_api_event_bus.h"

namespace ks
{

// The local event bus of the session user interface: the API's bus with the desktop's own event
// kinds. One object is registered as both LocalApiEventBus and LocalEventBus.
class LocalEventBus : public LocalApiEventBus
{
public:
    LocalEventBus();

    ks::FontLoaderEventHandling& FontLoaderEventHandling() { return m_fontLoaderEventHandling; }
    ks::MailQueueEventHandling& MailQueueEventHandling() { return m_mailQueueEventHandling; }

private:
    ks::FontLoaderEventHandling m_fontLoaderEventHandling;
    ks::MailQueueEventHandling m_mailQueueEventHandling;
};

} // namespace ks
