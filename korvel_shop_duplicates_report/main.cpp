/*
 * Passes the command line to runApplication and returns its result as the exit status.
 */
#include "korvel_shop_duplicates_report/run_application.h"

int main(int argc, char** argv)
{
    return korvel::runApplication(argc, argv);
}
