// Which pages belong to a broadcast-related application: its own origin and its boundaries give
// the page the application's objects (video/broadcast, the DRM agent, the parental PIN checks),
// so a look-alike address must not pass as one of them.
#include "platform/browser/hbbtv/HbbTvAit.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* address;
    bool within;
};

TEST(HbbTvBoundary, aPageBelongsToTheApplicationOnlyInsideItsOriginOrABoundary) {
    const std::string origin = "http://app.example";
    const std::vector<std::string> boundaries = {"http://partner.example", "https://media.example/hbbtv/", ""};
    const Case cases[] = {
        {"http://app.example/index.html", true},
        {"http://app.example", true},
        {"http://partner.example/page.html", true},
        {"http://partner.example", true},
        {"https://media.example/hbbtv/player.html", true},
        // Look-alikes of a boundary that is an origin: other hosts, another port, a user name.
        {"http://partner.example.attacker.net/page.html", false},
        {"http://partner.example@attacker.net/page.html", false},
        {"http://partner.example:8080/page.html", false},
        {"http://partner.examplex/", false},
        // Outside the path of a boundary with one, or another origin altogether.
        {"https://media.example/other/", false},
        {"http://app.example.attacker.net/", false},
        {"https://attacker.net/http://partner.example/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.within, hbbtv::withinApplication(origin, boundaries, c.address)) << c.address;
}

}  // namespace
