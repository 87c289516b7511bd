/*
 * Checks that RewardPopup::IsWebAddress accepts http and https addresses in either letter case,
 * and turns down other schemes or none, a missing host, a host starting with a dash, and a space
 * or line break anywhere in the address.
 */
#include <gtest/gtest.h>

#include "services/RewardPopup.h"

namespace {

using Lumora::Services::RewardPopup;

TEST(SocialLinks, OnlyWebAddressesAreHandedToTheSystem) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.com/page", true},
        {"HTTP://example.com", true},
        {"", false},
        {"example.com/page", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://-option", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(RewardPopup::IsWebAddress(c.address), c.opens);
    }
}

}  // namespace
