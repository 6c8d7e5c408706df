// Film details against a film database service of the test's own (film_peer.py, a python
// http.server on loopback with canned answers): the search term percent-encoded, the cache names
// safe, answers kept only when whole (status 200, within their bound), parsing without network or
// entity expansion, and the poster fetched only from http(s) URLs.
#include "app/mediabrowser/MovieDB.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class FilmLookup : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        setFixedDrives(1);
        zaz_fs_set_initialised(true);
        makeFolder("/mnt/sda2/video/movie_poster");
        makeFolder("/www");
        std::string poster = path("/www/poster.jpg");
        ASSERT_EQ(0, system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (120, 180), (30, 60, 200)).save('" + poster +
                             "', 'JPEG')\"").c_str()));
    }
    void TearDown() override {
        m_peer.stop();
        zaz_fs_set_initialised(false);
        PortingRootTest::TearDown();
    }
    void startPeer() { ASSERT_TRUE(m_peer.start("film_peer.py", {"--root", path("/www"), "--log", path("/requests.log"), "--lifetime", "240"})); }
    MovieDB film(const char* name) {
        return MovieDB(UString(name), UString(("http://127.0.0.1:" + std::to_string(m_peer.port())).c_str()), UString("0123456789abcdef0123456789abcdef"),
                       UString(MovieDB::kCacheFolder));
    }
    std::string cached(const std::string& name) const { return "/mnt/sda2/video/movie_poster/" + name; }
    std::string cacheListing() { return testsupport::commandOutput("ls -A '" + path("/mnt/sda2/video/movie_poster") + "'"); }

    PeerProcess m_peer;
};

}  // namespace

TEST_F(FilmLookup, CacheNamesAreSafeAndSearchTermsPercentEncoded) {
    static const struct {
        const char* file;
        const char* cache;
    } names[] = {
        {"Film Name.mkv", "film.name.xml"},
        {"The Big Film.avi", "the.big.film.xml"},
        {"My Film.part 1.avi", "my.film.part.1.xml"},
        {"../../etc/passwd.mkv", "etcpasswd.xml"},
        {".hidden.mkv", "hidden.xml"},
        {"a\\b:c*d?.mkv", "abcd.xml"},
        {"\u00c9t\u00e9 Film.mp4", "\u00c9t\u00e9.film.xml"},
        {"no extension", "no.extension.xml"},
        {"///.mkv", "film.xml"},
    };
    for (const auto& c : names) EXPECT_STREQ(c.cache, MovieDB(UString(c.file), UString(), UString(), UString()).normalizedFilename(UString(".xml")).charArray()) << c.file;
    std::string longName(300, 'x');
    UString longCache = MovieDB(UString((longName + ".mkv").c_str()), UString(), UString(), UString()).normalizedFilename(UString(".jpg"));
    EXPECT_EQ(100u, longCache.byteLength());
    std::string wide;
    for (int i = 0; i < 80; ++i) wide += "\u00e9";
    UString wideCache = MovieDB(UString((wide + ".mkv").c_str()), UString(), UString(), UString()).normalizedFilename(UString(".xml"));
    EXPECT_LE(wideCache.byteLength(), 100u);
    EXPECT_TRUE(wideCache.isValid());

    MovieDB secure(UString("x"), UString("films.example.org"), UString("k3y"), UString());
    static const struct {
        const char* file;
        const char* url;
    } urls[] = {
        {"Film Name.mkv", "https://films.example.org/2.1/Movie.search/en/xml/k3y/Film%20Name"},
        {"Tom & Jerry #1 100% \u00c9t\u00e9.avi", "https://films.example.org/2.1/Movie.search/en/xml/k3y/Tom%20%26%20Jerry%20%231%20100%25%20%C3%89t%C3%A9"},
        {"a/b?c=d.mkv", "https://films.example.org/2.1/Movie.search/en/xml/k3y/a%2Fb%3Fc%3Dd"},
        {"keep-._~.mkv", "https://films.example.org/2.1/Movie.search/en/xml/k3y/keep-._~"},
    };
    for (const auto& c : urls) EXPECT_STREQ(c.url, secure.createSearchUrl(UString(c.file)).charArray()) << c.file;
    MovieDB plain(UString("x"), UString("http://127.0.0.1:8080/"), UString("k"), UString());
    EXPECT_STREQ("http://127.0.0.1:8080/2.1/Movie.search/en/xml/k/x", plain.createSearchUrl(UString("x.mkv")).charArray());
    EXPECT_FALSE(MovieDB(UString("x"), UString("host"), UString(), UString()).isConfigured());
    EXPECT_FALSE(MovieDB(UString("x"), UString(), UString("key"), UString()).isConfigured());
    EXPECT_STREQ("(unknown)", MovieDB::movieDBCodeToStr(9));
    EXPECT_STREQ("failed_to_find_movie", MovieDB::movieDBCodeToStr(3));
}

TEST_F(FilmLookup, AFoundFilmIsCachedWithItsPosterAndReadBackWithoutTheNetwork) {
    startPeer();
    MovieDB db = film("Film Name.mkv");
    ASSERT_EQ(0, db.requestAndParseXml());
    EXPECT_STREQ("Film Name", db.getTitle().charArray());
    EXPECT_STREQ("7.9", db.getRating().charArray());
    EXPECT_STREQ("1999-03-31", db.getReleaseDate().charArray());
    EXPECT_STREQ("15", db.getCertificate().charArray());
    EXPECT_EQ(603, db.getFilmId());
    EXPECT_EQ(301u, db.getOverview().length());
    EXPECT_STREQ(("http://127.0.0.1:" + std::to_string(m_peer.port()) + "/poster.jpg").c_str(), db.getImageUrl().charArray());
    EXPECT_EQ("film.name.jpg\nfilm.name.xml\n", cacheListing());
    EXPECT_EQ(readFile("/www/poster.jpg"), readFile(cached("film.name.jpg")));
    std::string log = readFile("/requests.log");
    EXPECT_NE(std::string::npos, log.find("/2.1/Movie.search/en/xml/0123456789abcdef0123456789abcdef/Film%20Name\n")) << log;

    // The cached answer serves the next lookup alone.
    MovieDB again(UString("Film Name.mkv"), UString(), UString(), UString(MovieDB::kCacheFolder));
    EXPECT_EQ(0, again.parseXMLFile(again.normalizedFilename(UString(".xml"))));
    EXPECT_STREQ("Film Name", again.getTitle().charArray());
    EXPECT_EQ(log, readFile("/requests.log"));

    // UTF-8 and the characters that would end the term are sent encoded.
    MovieDB odd = film("Tom & Jerry #1 100% \u00c9t\u00e9.avi");
    ASSERT_EQ(0, odd.requestAndParseXml());
    EXPECT_STREQ("Tom & Jerry #1 100% \u00c9t\u00e9", odd.getTitle().charArray());
    EXPECT_NE(std::string::npos, readFile("/requests.log").find("/Tom%20%26%20Jerry%20%231%20100%25%20%C3%89t%C3%A9\n"));
}

TEST_F(FilmLookup, FailedAnswersLeaveNothingInTheCache) {
    startPeer();
    static const struct {
        const char* file;
        int code;
    } cases[] = {{"Nobody Film.avi", 3}, {"Missing Film.avi", 4}, {"Cut Film.avi", 4}};
    for (const auto& c : cases) {
        MovieDB db = film(c.file);
        EXPECT_EQ(c.code, db.requestAndParseXml()) << c.file;
        EXPECT_EQ("", cacheListing()) << c.file;
    }
    // A poster that is not an http(s) URL is not fetched: the texts are there, no poster file.
    writeFile("/www/poster-url", "file:///etc/hostname");
    MovieDB local = film("Local Poster.mkv");
    EXPECT_EQ(4, local.requestAndParseXml());
    EXPECT_STREQ("Local Poster", local.getTitle().charArray());
    EXPECT_EQ("local.poster.xml\n", cacheListing());
    writeFile("/www/poster-url", "http://127.0.0.1:" + std::to_string(m_peer.port()) + "/missing.jpg");
    MovieDB missing = film("Absent Poster.mkv");
    EXPECT_EQ(4, missing.requestAndParseXml());
    EXPECT_EQ("absent.poster.xml\nlocal.poster.xml\n", cacheListing());
    // Without a service nothing is asked.
    std::string log = readFile("/requests.log");
    EXPECT_EQ(4, MovieDB(UString("Film.mkv"), UString(), UString(), UString(MovieDB::kCacheFolder)).requestAndParseXml());
    EXPECT_EQ(log, readFile("/requests.log"));
}

TEST_F(FilmLookup, CachedAnswersAreParsedWithoutEntitiesOrNetwork) {
    writeFile(cached("entity.xml"),
              "<?xml version='1.0'?><!DOCTYPE d [<!ENTITY secret SYSTEM 'file://" + path("/secret.txt") +
                  "'>]><d xmlns:opensearch='x'><opensearch:totalResults>1</opensearch:totalResults><movies><movie><name>A&secret;B</name>"
                  "<released>2000</released></movie></movies></d>");
    writeFile("/secret.txt", "SECRET");
    MovieDB db(UString("Entity.mkv"), UString(), UString(), UString(MovieDB::kCacheFolder));
    EXPECT_EQ(0, db.parseXMLFile(UString("entity.xml")));
    EXPECT_EQ(std::string::npos, std::string(db.getTitle().charArray()).find("SECRET"));
    static const struct {
        const char* body;
        int code;
    } cases[] = {
        {"not xml at all", 1},
        {"<d><opensearch:totalResults>1</opensearch:totalResults><movies><movie><name>N</name></movie></movies></d>", 2},
        {"<d><opensearch:totalResults>1</opensearch:totalResults><movies/></d>", 2},
        {"<d><opensearch:totalResults>0</opensearch:totalResults><movies><movie><released>1</released></movie></movies></d>", 3},
        {"<d><movies><movie><released>1</released></movie></movies></d>", 3},
    };
    for (const auto& c : cases) {
        writeFile(cached("case.xml"), c.body);
        MovieDB one(UString("Case.mkv"), UString(), UString(), UString(MovieDB::kCacheFolder));
        EXPECT_EQ(c.code, one.parseXMLFile(UString("case.xml"))) << c.body;
    }
    EXPECT_EQ(1, db.parseXMLFile(UString("absent.xml")));
}
