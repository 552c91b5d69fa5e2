// The application as runner_page_bench starts it on X: the entry function of the real program, with
// the run probe installed on its application object.

#include "korvel_shop_duplicates_report/run_application.h"

#include "ks_platform_qt/ks_application.h"

#include "run_probe.h"

int main(int argc, char** argv)
{
    ks::KSApplication application(argc, argv);
    const ks::bench::RunProbe probe;
    return korvel::runApplication(argc, argv);
}
