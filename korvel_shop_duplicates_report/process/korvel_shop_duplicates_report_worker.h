#pragma once

#include "ks_platform/stop_token.h"

namespace korvel
{

class KorvelShopDuplicatesReportWorkerParameters;

// The shop duplicates report: walks the "Shop" folder tree of the customer "Korvel" on the back-end
// and sends its findings over the parameters' port. First every file's metadata is checked (at
// least four definitions named "media_...", "trunk_...", "stock_..." or "shop_..."), then every file
// name that the "Shop" file group holds more than once is checked to lead to one media.
//
// Runs on the background worker with the run's own copy of the parameters, which must outlive the
// worker object.
class KorvelShopDuplicatesReportWorker
{
public:
    explicit KorvelShopDuplicatesReportWorker(const KorvelShopDuplicatesReportWorkerParameters& parameters);

    // One run, strictly sequential: it returns after the last message has been sent and throws
    // whatever ends it early (a refused or failed set-up request, a reply value of the wrong kind).
    // The run's configuration, event-bus shell and user model are registered in the calling
    // thread's service locator for its length and removed on every way out. A stop request aborts
    // the request in flight and cuts a pause short, ending the run at once.
    void run(ks::StopToken stop = {});

private:
    const KorvelShopDuplicatesReportWorkerParameters& m_parameters;
};

} // namespace korvel
