// A page's search manager on the demo broadcast, whose services carry an eight-day schedule: the
// page, opened with "browser url" from python3 -m http.server on the loopback interface, searches
// every channel for titles containing "News" and hears the results once the receiver's searcher has
// walked the guide: at most the count it asked for, each a title with "News" in it; without a
// limit it gets at least as many, and a title that matches nothing finds nothing.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PageServer.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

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
      console.log('search ' + text + ' ' + s.result.length + ' [' + s.result.map(function (p) { return p.name; }).join('|') + ']');
    };
    console.log('search asked ' + search.result.getResults(0, count));
  };
  console.log('test application ready ' + (typeof sm.createSearch));
});
</script></body></html>
)";

class HbbTvSearchOnAir : public DemoAppOnAirTest {
protected:
    // The titles the page's search for `text` found, at most `count` (-1 when no answer came).
    int search(const std::string& text, int count, std::vector<std::string>& titles) {
        size_t from = receiver->mark();
        receiver->type("browser script window.findTitles('" + text + "', " + std::to_string(count) + ");\n");
        if (!receiver->waitFor("log: search asked true\n", 60, from)) return -1;
        const std::string prefix = "log: search " + text + " ";
        if (!receiver->waitFor(prefix, 120, from)) return -1;
        const std::string seen = receiver->seen().substr(receiver->seen().find(prefix, from) + prefix.size());
        std::smatch m;
        if (!std::regex_search(seen, m, std::regex("^(\\d+) \\[([^\\]]*)\\]\n"))) return -1;
        titles.clear();
        std::istringstream names(m[2].str());
        for (std::string name; std::getline(names, name, '|');) titles.push_back(name);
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
    std::vector<std::string> limited;
    int found = 0;
    for (int attempt = 0; attempt < 40 && found == 0; ++attempt) {
        if (attempt > 0) sleep(3);
        found = search("News", 3, limited);
        ASSERT_GE(found, 0) << receiver->seen().substr(from);
    }
    ASSERT_GT(found, 0) << "no News in the guide";
    EXPECT_LE(found, 3);
    EXPECT_EQ(size_t(found), limited.size());
    for (const std::string& title : limited) EXPECT_NE(std::string::npos, title.find("News")) << title;

    std::vector<std::string> all;
    const int unlimited = search("News", 1000, all);
    EXPECT_GE(unlimited, found);
    for (const std::string& title : all) EXPECT_NE(std::string::npos, title.find("News")) << title;
    std::vector<std::string> none;
    EXPECT_EQ(0, search("No such title", 10, none));

    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace hbbtvsearchonairtest
