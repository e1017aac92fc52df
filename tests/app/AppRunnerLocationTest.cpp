/*
 * Drives the app runner's `location` command through scripts and compares the whole transcript. A
 * fresh fix resolves the located city into the defaults once; later fixes, a denial and malformed
 * arguments only print the runner's complaints. Each script runs on the default options.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

namespace {

// Runs the script with default options and returns only stdout. A nonzero exit is reported as a
// failure without stopping the test.
std::string run(const std::string& script)
{
    auto transcript = runScript({}, script);
    EXPECT_EQ(transcript.status, 0);
    return transcript.out;
}

} // namespace

TEST(AppRunnerLocationTest, FixesOfTheLocationCommandResolveTheCityOnce)
{
    // The first fix, 60 seconds old, sets no city. The fresh fix then stores the name and code,
    // and every later fix is refused. The bad fixes are a word instead of degrees, latitude 91 and
    // a negative age; each one gets the usage line.
    EXPECT_EQ(run("location 29.874556 121.550357 60\n"
                  "defaults locationcityname\n"
                  "location 29.874556 121.550357\n"
                  "defaults locationcityname\n"
                  "defaults locationcitycode\n"
                  "location 30.274085 120.155070\n"
                  "location north\n"
                  "location 91 0\n"
                  "location 1 2 -3\n"),
              "> location 29.874556 121.550357 60\n"
              "> defaults locationcityname\ndefaults: no value for \"locationcityname\"\n"
              "> location 29.874556 121.550357\n"
              "> defaults locationcityname\n宁波市\n"
              "> defaults locationcitycode\n101210401\n"
              "> location 30.274085 120.155070\n"
              "location: no location manager is locating (location has settled or is refused)\n"
              "> location north\n"
              "location: give LAT LON [AGE] in degrees and seconds, e.g. location 29.874556 121.550357, or "
              "location denied\n"
              "> location 91 0\n"
              "location: give LAT LON [AGE] in degrees and seconds, e.g. location 29.874556 121.550357, or "
              "location denied\n"
              "> location 1 2 -3\n"
              "location: give LAT LON [AGE] in degrees and seconds, e.g. location 29.874556 121.550357, or "
              "location denied\n");
}

TEST(AppRunnerLocationTest, DeniedLocationTakesNoMoreFixes)
{
    // After a denial, a fix finds nobody locating, so no located city code is kept. The default
    // city name still reads 宁波.
    EXPECT_EQ(run("location denied\n"
                  "location 29.874556 121.550357\n"
                  "defaults locationcitycode\n"
                  "defaults defaultcityname\n"),
              "> location denied\n"
              "> location 29.874556 121.550357\n"
              "location: no location manager is locating (location has settled or is refused)\n"
              "> defaults locationcitycode\ndefaults: no value for \"locationcitycode\"\n"
              "> defaults defaultcityname\n宁波\n");
}
