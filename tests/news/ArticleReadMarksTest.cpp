/*
 * Checks ArticleReadMarks against user defaults in a temporary home. A mark is stored under the
 * bare article id with the value true, and it survives a reload of the defaults. Marks are written
 * only for ids made of digits alone, so existing settings keep their values and never read as
 * marks.
 */
#include <gtest/gtest.h>

#include "news/ArticleReadMarks.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TempHome.h"

TEST(ArticleReadMarksTest, MarksSurviveARestart)
{
    // Each TempHome starts with an empty defaults store, which is why the key count below can be
    // exact.
    platform::testing::TempHome home;
    EXPECT_FALSE(ArticleReadMarks::isRead("1234"));
    ArticleReadMarks::mark("1234");
    EXPECT_TRUE(ArticleReadMarks::isRead("1234"));
    EXPECT_FALSE(ArticleReadMarks::isRead("1235"));

    platform::UserDefaults::standard().reload();
    EXPECT_TRUE(ArticleReadMarks::isRead("1234"));
    EXPECT_EQ(platform::UserDefaults::standard().object("1234"), true);
}

TEST(ArticleReadMarksTest, OnlyDigitIdsAreMarks)
{
    platform::testing::TempHome home;
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("loginToken", "secret-token");
    defaults.setString("autoLogin", "autoLogin_true");

    // Empty, signed, lettered and space-led ids are all refused, as are the names of existing
    // settings.
    for (const char* id : {"loginToken", "autoLogin", "", "12a", "-5", " 12"})
        ArticleReadMarks::mark(id);
    EXPECT_EQ(defaults.stringForKey("loginToken"), "secret-token");
    EXPECT_EQ(defaults.stringForKey("autoLogin"), "autoLogin_true");
    EXPECT_EQ(defaults.keys().size(), 2u);
    // A setting is never taken for a read mark either.
    EXPECT_FALSE(ArticleReadMarks::isRead("loginToken"));
}
