/*
 * Runs every gtest test, with gtest flags parsed and the test environment installed first.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Must precede RUN_ALL_TESTS, so its listener resets state around each test.
    platform::testing::installTestEnvironment();
    return RUN_ALL_TESTS();
}
