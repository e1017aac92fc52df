/*
 * Signs in and opens the address list, then tries two swipes that must be refused. It edits an
 * address to set it as default and deletes another through a swipe. The final screen dump and the
 * update and delete requests are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerAddressTest, APersonEditsAddsAndDeletesAddressesWithASwipe)
{
    // The first swipe names text no row shows, and the second names none; both must be refused
    // with a message, not acted on.
    auto transcript = runScript({}, "wait 4\n"
                                    "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                    "type quelmora1\ntap logInImg\nwait 2\n"
                                    "open AddressesListTViewController\nwait 1\n"
                                    "swipe 没有这一行\n"
                                    "swipe\n"
                                    "tap edit\nwait 1\n"
                                    "tap 设为默认\nwait 1\n"
                                    "swipe 林大川\ntap 删除\nwait 1\n"
                                    "screen\n"
                                    "received User/Address/update\nreceived User/Address/delete\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // Each refusal is matched together with its echoed command, so the message must follow that
    // exact command.
    EXPECT_NE(out.find("> swipe 没有这一行\nswipe: no visible view shows \"没有这一行\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> swipe\nswipe: give the text of the row to swipe"), std::string::npos) << out;
    // Back on the list after the save, without the deleted address.
    auto screen = out.find("screen: AddressesListTViewController\n");
    ASSERT_NE(screen, std::string::npos) << out;
    EXPECT_NE(out.find("\"林小川\"", screen), std::string::npos) << out;
    EXPECT_EQ(out.find("\"林大川\"", screen), std::string::npos) << out;
    // These fields come from the update and delete requests that the received lines print, one
    // field per indented line.
    EXPECT_NE(out.find("  ID=501\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  IsDefault=true\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  ID=502\n"), std::string::npos) << out;
}
