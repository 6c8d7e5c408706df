#include "freeview_playback/AuthorityTable.h"
#include "freeview_playback/CridHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

// Expected values from a python model of the hash (signed bytes, A-Z folded, x 65599, |h|).
TEST(CridHash, MatchesTheModel) {
    struct Case {
        const char* text;
        int seed;
        int hash;
    } cases[] = {
        {"", 0, 0},
        {"", -12345, 12345},
        {"bbc.co.uk", 0, 1825725619},
        {"BBC.CO.UK", 0, 1825725619},
        {"fp.bbc.co.uk", 0, 1936004311},
        {"\xe9t\xe9", 0, 182405154},  // bytes from 0x80 enter as negative values
        {"/ABC", 1825725619, 2044521178},
        {"/abc", 1825725619, 2044521178},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hash, cridHash(c.text, c.seed)) << c.text;
}

TEST(CridHash, FoldedComparisonIgnoresOnlyLetterCase) {
    EXPECT_TRUE(crids::sameFolded("/Ep1", "/eP1"));
    EXPECT_FALSE(crids::sameFolded("/ep1", "/ep10"));
    EXPECT_TRUE(crids::sameFolded("/ep1", "/EP1#x", 4));
    EXPECT_FALSE(crids::sameFolded("/ep12", "/ep1#x", 4));
    EXPECT_EQ(3u, crids::bucketOf(-13, 10));
    EXPECT_EQ(static_cast<unsigned>(2147483648u % 5000u), crids::bucketOf(INT32_MIN, 5000));
}

namespace {

std::unique_ptr<AuthorityEntry> authorityNamed(const std::string& name) {
    return std::unique_ptr<AuthorityEntry>(new AuthorityEntry(name.c_str(), static_cast<unsigned>(name.size())));
}

AuthorityEntry* lookUpAuthority(const AuthorityTable& table, const std::string& name) {
    return table.lookup(cridHash(name.c_str(), 0), name.c_str(), static_cast<unsigned>(name.size()));
}

}  // namespace

TEST(AuthorityTable, GrowsOnTheEleventhAuthorityAndKeepsEveryEntry) {
    AuthorityTable table;
    table.initialise(AuthorityTable::INITIAL_CAPACITY);
    const AuthorityEntry* entries[20];
    unsigned expected[] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 14, 14, 14, 14, 19, 19, 19, 19, 19, 26};
    for (unsigned i = 0; i < 20; ++i) {
        std::unique_ptr<AuthorityEntry> e = authorityNamed("auth" + std::to_string(i) + ".tv");
        entries[i] = e.get();
        ASSERT_TRUE(table.insert(std::move(e)));
        EXPECT_EQ(expected[i], table.capacity()) << i;
    }
    for (unsigned i = 0; i < 20; ++i) EXPECT_EQ(entries[i], lookUpAuthority(table, "AUTH" + std::to_string(i) + ".TV")) << i;
    EXPECT_EQ(nullptr, lookUpAuthority(table, "auth20.tv"));
}

TEST(AuthorityTable, RefusesASecondEntryOfTheSameName) {
    AuthorityTable table;
    table.initialise(AuthorityTable::INITIAL_CAPACITY);
    ASSERT_TRUE(table.insert(authorityNamed("bbc.co.uk")));
    const AuthorityEntry* first = lookUpAuthority(table, "bbc.co.uk");
    EXPECT_FALSE(table.insert(authorityNamed("BBC.co.uk")));
    EXPECT_EQ(1u, table.size());
    EXPECT_EQ(first, lookUpAuthority(table, "bbc.CO.uk"));
    EXPECT_STREQ("bbc.co.uk", first->name().charArray());
}

// Two names of one hash (found by the python model) are two authorities.
TEST(AuthorityTable, KeepsAuthoritiesOfCollidingHashesApart) {
    ASSERT_EQ(cridHash("auth1597941.tv", 0), cridHash("auth1690800.tv", 0));
    AuthorityTable table;
    table.initialise(AuthorityTable::INITIAL_CAPACITY);
    ASSERT_TRUE(table.insert(authorityNamed("auth1597941.tv")));
    ASSERT_TRUE(table.insert(authorityNamed("auth1690800.tv")));
    AuthorityEntry* a = lookUpAuthority(table, "auth1597941.tv");
    AuthorityEntry* b = lookUpAuthority(table, "auth1690800.tv");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);
    EXPECT_STREQ("auth1690800.tv", b->name().charArray());
}
