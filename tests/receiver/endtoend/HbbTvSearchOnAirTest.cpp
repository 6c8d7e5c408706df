// A page's search manager on the demo broadcast, whose services carry an eight-day schedule: the
// page, opened with "browser url" from python3 -m http.server on the loopback interface, searches
// every channel for titles containing "News" and hears the results once the receiver's searcher has
// walked the guide: each a title with "News" in it, at most the count it asked for (three of the
// many the guide holds), and a title that matches nothing finds nothing.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PageServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace hbbtvsearchonairtest {

const char* const kPage = R"(<!DOCTYPE html>
<html><body><object id="sm" type="application/oipfSearchManager"></object><script>
document.addEventListener('DOMContentLoaded', function () {
  var sm = document.getElementById('sm');
  window.findTitles = function (text, count) {
    var search = sm.createSearch(1);
    search.setQuery(search.createQuery('Programme.title', 6, text));
    sm.onMetadataSearch = function (s, state) {
      if (s !== search || state !== 0) return;
      // The count, and whether each title holds the text (a long list would not fit one line).
      console.log('search ' + text + ' ' + s.result.length + ' ' + s.result.every(function (p) { return p.name.indexOf(text) >= 0; }));
    };
    console.log('search asked ' + search.result.getResults(0, count));
  };
  console.log('test application ready ' + (typeof sm.createSearch));
});
</script></body></html>
)";

class HbbTvSearchOnAir : public DemoAppOnAirTest {
protected:
    // The number of titles the page's search for `text` found, at most `count` (-1 when no answer
    // came), and whether each held the text.
    int search(const std::string& text, int count, bool& allHold) {
        size_t from = receiver->mark();
        receiver->type("browser script window.findTitles('" + text + "', " + std::to_string(count) + ");\n");
        if (!receiver->waitFor("log: search asked true\n", 60, from)) return -1;
        const std::string prefix = "log: search " + text + " ";
        if (!receiver->waitFor(prefix, 120, from)) return -1;
        const std::string seen = receiver->seen().substr(receiver->seen().find(prefix, from) + prefix.size());
        std::smatch m;
        if (!std::regex_search(seen, m, std::regex("^(\\d+) (true|false)\n"))) return -1;
        allHold = m[2].str() == "true";
        return std::stoi(m[1].str());
    }

    receiverroot::TraceLevels levels{"app/demoapp=3,platform/browser/console=3,platform/browser/media=3"};
};

TEST_F(HbbTvSearchOnAir, APageFindsTheGuidesTitlesContainingNewsUpToItsCount) {
    watchOnBroadcastClock();
    ASSERT_FALSE(HasFatalFailure());
    const std::string folder = root + "/web";
    mkdir(folder.c_str(), 0755);
    std::ofstream(folder + "/search.html") << kPage;
    testsupport::PageServer server(folder);
    ASSERT_NE(0, server.port());
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the web browser runs", 120, 0)) << receiver->seen();
    size_t from = receiver->mark();
    receiver->type("browser url http://127.0.0.1:" + std::to_string(server.port()) + "/search.html\n");
    ASSERT_TRUE(receiver->waitFor("log: test application ready function\n", 120, from)) << receiver->seen().substr(from);

    // The schedule comes in with the broadcast's loop: asked again until the guide holds some.
    bool allHold = false;
    int unlimited = 0;
    for (int attempt = 0; attempt < 40 && unlimited == 0; ++attempt) {
        if (attempt > 0) sleep(3);
        unlimited = search("News", 1000, allHold);
        ASSERT_GE(unlimited, 0) << receiver->seen().substr(from);
    }
    ASSERT_GT(unlimited, 0) << "no News in the guide";
    EXPECT_TRUE(allHold);
    // The guide only grows meanwhile: a search for three finds three when there were as many.
    EXPECT_EQ(std::min(3, unlimited), search("News", 3, allHold));
    EXPECT_TRUE(allHold);
    EXPECT_EQ(0, search("No such title", 10, allHold));

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace hbbtvsearchonairtest
