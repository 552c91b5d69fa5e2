/*
 * Entry point of the plain tests: it isolates the environment before Google Test reads its
 * arguments.
 */
#include "ks_testing/sanitizer_options.h"
#include "ks_testing/test_environment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ks::testing::isolateTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
