#include "utilities/list_lite_voidp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int values[8];
void* p(int i) { return &values[i]; }

std::vector<void*> contents(const list_lite_voidp& l) {
    std::vector<void*> out;
    for (list_lite_voidp::const_iterator it = l.begin(); it != l.end(); ++it) out.push_back(*it);
    return out;
}

// Walks the list backwards from the end, checking the previous links match the next links.
std::vector<void*> backwards(const list_lite_voidp& l) {
    std::vector<void*> out;
    list_lite_voidp::const_iterator it = l.end();
    while (it != l.begin()) {
        --it;
        out.insert(out.begin(), *it);
    }
    return out;
}

TEST(ListLite, PushBackAndFrontKeepOrderBothWays) {
    list_lite_voidp l;
    EXPECT_TRUE(l.empty());
    EXPECT_TRUE(l.begin() == l.end());
    l.push_back(p(1));
    l.push_back(p(2));
    l.push_back(p(3));
    l.push_front(p(0));
    std::vector<void*> expected = {p(0), p(1), p(2), p(3)};
    EXPECT_EQ(expected, contents(l));
    EXPECT_EQ(expected, backwards(l));
    EXPECT_EQ(4u, l.size());
    EXPECT_EQ(p(0), l.front());
    EXPECT_EQ(p(3), l.back());
    list_lite_voidp::iterator last = l.end();
    --last;
    EXPECT_EQ(p(3), *last);
}

TEST(ListLite, InsertBeforeAPositionAndAtANullOne) {
    list_lite_voidp l;
    l.push_back(p(1));
    l.push_back(p(3));
    list_lite_voidp::iterator second = l.begin();
    ++second;
    list_lite_voidp::iterator it = l.insert(second, p(2));
    EXPECT_EQ(p(2), *it);
    EXPECT_EQ((std::vector<void*>{p(1), p(2), p(3)}), contents(l));

    it = l.insert(list_lite_voidp::const_iterator(), p(7));
    EXPECT_TRUE(it == l.end());
    EXPECT_EQ(3u, l.size());

    list_lite_voidp other;
    other.push_back(p(5));
    other.push_back(p(6));
    l.insert(l.begin(), other.begin(), other.end());
    EXPECT_EQ((std::vector<void*>{p(5), p(6), p(1), p(2), p(3)}), contents(l));
    EXPECT_EQ((std::vector<void*>{p(5), p(6), p(1), p(2), p(3)}), backwards(l));
}

TEST(ListLite, EraseUnlinksAndReturnsTheNext) {
    list_lite_voidp l;
    for (int i = 0; i < 6; ++i) l.push_back(p(i));
    list_lite_voidp::iterator it = l.begin();
    ++it;
    it = l.erase(it);
    EXPECT_EQ(p(2), *it);
    list_lite_voidp::iterator stop = it;
    ++stop;
    ++stop;
    it = l.erase(it, stop);
    EXPECT_EQ(p(4), *it);
    EXPECT_EQ((std::vector<void*>{p(0), p(4), p(5)}), contents(l));
    EXPECT_EQ((std::vector<void*>{p(0), p(4), p(5)}), backwards(l));

    EXPECT_TRUE(l.erase(l.end()) == l.end());  // the end node is never erased
    EXPECT_EQ(3u, l.size());

    l.pop_front();
    l.pop_back();
    EXPECT_EQ((std::vector<void*>{p(4)}), contents(l));
    EXPECT_EQ(p(4), l.front());
    EXPECT_EQ(p(4), l.back());
    l.clear();
    EXPECT_TRUE(l.empty());
    EXPECT_TRUE(l.begin() == l.end());
    l.pop_back();
    l.pop_front();
    l.push_back(p(1));
    EXPECT_EQ((std::vector<void*>{p(1)}), backwards(l));
}

TEST(ListLite, CopiesHoldTheSameValuesInNewNodes) {
    list_lite_voidp a;
    a.push_back(p(1));
    a.push_back(p(2));
    list_lite_voidp b(a);
    EXPECT_EQ(contents(a), contents(b));
    *b.begin() = p(7);  // a node of the copy, not of the original
    EXPECT_EQ(p(1), a.front());

    list_lite_voidp c;
    c.push_back(p(3));
    c = a;
    EXPECT_EQ(contents(a), contents(c));
    c = c;
    EXPECT_EQ(2u, c.size());

    c.swap(b);
    EXPECT_EQ(p(7), c.front());
    EXPECT_EQ(p(1), b.front());

    list_lite_voidp::iterator it = c.begin();
    list_lite_voidp::iterator was = it++;
    EXPECT_EQ(p(7), *was);
    EXPECT_EQ(p(2), *it);
    was = it--;
    EXPECT_EQ(p(2), *was);
    EXPECT_EQ(p(7), *it);
    list_lite_voidp::const_iterator cit = it;
    EXPECT_TRUE(cit == it);
}

}  // namespace
