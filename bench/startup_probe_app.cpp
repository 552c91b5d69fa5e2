// The application as startup_bench starts it: the entry function of the real program, with the probe
// installed on its application object. The page it waits for is the login page.

#include "korvel_shop_duplicates_report/pages/login_page.h"
#include "korvel_shop_duplicates_report/run_application.h"

#include "ks_platform_qt/ks_application.h"

#include "startup_probe.h"

int main(int argc, char** argv)
{
    ks::KSApplication application(argc, argv);
    const ks::bench::StartUpProbe probe([](const QWidget* widget) {
        for (; widget; widget = widget->parentWidget()) {
            if (qobject_cast<const korvel::LoginPage*>(widget))
                return true;
        }
        return false;
    });
    return korvel::runApplication(argc, argv);
}
