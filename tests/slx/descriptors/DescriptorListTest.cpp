#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/PrivateDataDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace descriptorlisttest {

namespace {

typedef std::vector<unsigned char> Bytes;

// A descriptor of a tag with n payload bytes (the first payload byte given, the rest 0xAA).
Bytes descriptor(unsigned tag, unsigned n, unsigned first = 0xAA) {
    Bytes d = {static_cast<unsigned char>(tag), static_cast<unsigned char>(n)};
    for (unsigned i = 0; i < n; ++i) d.push_back(static_cast<unsigned char>(i == 0 ? first : 0xAA));
    return d;
}

Bytes pds(unsigned value) {
    return {0x5F, 4, static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        for (unsigned char b : p) out.push_back(b);
    }
    return out;
}

Bytes withLengthField(const Bytes& loop, unsigned length) {
    Bytes out = {static_cast<unsigned char>(0xF0 | (length >> 8)), static_cast<unsigned char>(length)};
    for (unsigned char b : loop) out.push_back(b);
    return out;
}

// The tags of a list, in order.
std::vector<unsigned> tags(const DescriptorList& list) {
    std::vector<unsigned> out;
    for (DescriptorList::const_iterator it = list.begin(); it != list.end(); ++it) out.push_back(it.tag());
    return out;
}

// The index (from 0) of the descriptor at an iterator, -1 at end().
int indexOf(const DescriptorList& list, DescriptorList::const_iterator at) {
    if (at == list.end()) return -1;
    int i = 0;
    for (DescriptorList::const_iterator it = list.begin(); it != at; ++it) ++i;
    return i;
}

}  // namespace

// Validation: which spans make a list, and of which descriptors.
TEST(DescriptorList, ValidationCaseTable) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool lengthField;
        std::vector<unsigned> tags;
    };
    const Bytes two = descriptor(0x48, 2);
    const Case cases[] = {
        {"loop length 0", withLengthField({}, 0), true, {}},
        {"one two-byte descriptor with a length field", withLengthField(descriptor(0x52, 0), 2), true, {0x52}},
        {"bare span of one two-byte descriptor", descriptor(0x52, 0), false, {}},
        {"bare span of three bytes", descriptor(0x52, 1), false, {0x52}},
        {"two descriptors", concat({two, descriptor(0x0A, 4)}), false, {0x48, 0x0A}},
        {"truncated last descriptor", concat({two, descriptor(0x0A, 4)}), false, {}},
        {"last tag byte alone at the end", concat({two, Bytes{0x0A}}), false, {}},
        {"loop length beyond the bytes, descriptors tile what is there", withLengthField(two, 40), true, {0x48}},
        {"loop length beyond the bytes, cut descriptor", withLengthField(concat({two, Bytes{0x0A, 0x05, 1}}), 40), true, {}},
        {"loop length shorter than the bytes: the rest is not the loop", withLengthField(concat({two, two}), 4), true, {0x48}},
        {"overrun by one byte", concat({two, descriptor(0x0A, 1)}), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        size_t size = bytes.size();
        if (std::string(c.name) == "truncated last descriptor" || std::string(c.name) == "overrun by one byte") --size;
        DescriptorList list(bytes.data(), bytes.data() + size, c.lengthField);
        EXPECT_EQ(c.tags, tags(list));
        if (c.tags.empty()) {
            EXPECT_TRUE(list.begin() == list.end());
        }
    }
}

TEST(DescriptorList, SpanLimits) {
    // Loop length 4093 with its field: 4095 bytes, valid.
    Bytes loop;
    while (loop.size() + 257 <= 4093) {
        Bytes d = descriptor(0x80, 255);
        loop.insert(loop.end(), d.begin(), d.end());
    }
    Bytes last = descriptor(0x81, static_cast<unsigned>(4093 - loop.size() - 2));
    loop.insert(loop.end(), last.begin(), last.end());
    ASSERT_EQ(4093u, loop.size());
    Bytes ok = withLengthField(loop, 4093);
    DescriptorList valid(ok.data(), ok.data() + ok.size(), true);
    EXPECT_TRUE(valid.isValid());
    EXPECT_EQ(4093u, valid.length());
    // Loop length 4094: 4096 bytes, always empty.
    Bytes longer = loop;
    longer.back() = 0;
    longer.push_back(0);
    longer[longer.size() - 3 - (last.size() - 2)] += 1;  // the last descriptor grows by one
    Bytes tooLong = withLengthField(longer, 4094);
    DescriptorList invalid(tooLong.data(), tooLong.data() + tooLong.size(), true);
    EXPECT_FALSE(invalid.isValid());
    EXPECT_TRUE(invalid.begin() == invalid.end());
    EXPECT_EQ(0u, invalid.length());
    // A null start is empty.
    DescriptorList none(nullptr, nullptr, false);
    EXPECT_TRUE(none.begin() == none.end());
}

// Lookups by tag and by extension, the n-th form and the from form.
TEST(DescriptorList, LookupCaseTable) {
    Bytes bytes = concat({descriptor(0x0A, 4), descriptor(0x7F, 2, 0x06), descriptor(0x0A, 4), descriptor(0x7F, 2, 0x04),
                          descriptor(0x7F, 2, 0x06), descriptor(0x52, 1)});
    DescriptorList list(bytes.data(), bytes.data() + bytes.size(), false);
    ASSERT_EQ(6u, tags(list).size());
    struct Case {
        const char* name;
        DescriptorList::const_iterator found;
        int index;
    } cases[] = {
        {"find first", list.find(0x0A), 0},
        {"find n=1", list.find(0x0A, 1u), 2},
        {"find n=5 of two", list.find(0x0A, 5u), -1},
        {"find absent", list.find(0x59), -1},
        {"find from a match", list.find(0x0A, list.find(0x0A)), 0},
        {"find after a match", list.find(0x0A, ++list.find(0x0A)), 2},
        {"extension 06", list.findExtension(0x7F, 0x06), 1},
        {"extension 06 n=1", list.findExtension(0x7F, 0x06, 1u), 4},
        {"extension 04", list.findExtension(0x7F, 0x04), 3},
        {"extension 04 n=1", list.findExtension(0x7F, 0x04, 1u), -1},
        {"extension from the fourth", list.findExtension(0x7F, 0x06, list.find(0x7F, 1u)), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.index, indexOf(list, c.found));
    }
    Descriptor d = list.descriptorAt(list.find(0x52));
    EXPECT_EQ(0x52u, d.tag());
    EXPECT_EQ(3u, d.length());
    EXPECT_EQ(0xAAu, d.tagExtension());
    EXPECT_EQ(0x06u, list.descriptorAt(list.findExtension(0x7F, 0x06)).tagExtension());
}

// Descriptors [0x83, 0x5F(A), 0x83, 0x83, 0x5F(B), 0x83] and private lookups in their scopes.
TEST(DescriptorList, PrivateLookupCaseTable) {
    const unsigned A = 0x00000028, B = 0x00003200;
    Bytes bytes = concat({descriptor(0x83, 1), pds(A), descriptor(0x83, 1), descriptor(0x83, 1), pds(B), descriptor(0x83, 1)});
    DescriptorList list(bytes.data(), bytes.data() + bytes.size(), false);
    struct Case {
        unsigned specifier, tag, n;
        int index;
    } cases[] = {
        {A, 0x83, 0, 2}, {A, 0x83, 1, 3}, {A, 0x83, 2, -1}, {0, 0x83, 0, 2}, {0, 0x83, 2, 5},
        {B, 0x83, 0, 5}, {B, 0x83, 1, -1}, {0x1234, 0x83, 0, -1}, {0, 0x5F, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.specifier << " n=" << c.n);
        EXPECT_EQ(c.index, indexOf(list, list.findPrivate(c.specifier, c.tag, c.n)));
    }
    EXPECT_EQ(A, PrivateDataSpecifierDescriptor(list.descriptorAt(list.find(0x5F))).value());

    Bytes noScope = concat({descriptor(0x83, 1), descriptor(0x83, 1)});
    DescriptorList unscoped(noScope.data(), noScope.data() + noScope.size(), false);
    EXPECT_TRUE(unscoped.findPrivate(0, 0x83) == unscoped.end());
}

// A specifier descriptor too short to hold its value matches only the wildcard.
TEST(DescriptorList, ShortPrivateDataSpecifierMatchesOnlyTheWildcard) {
    Bytes bytes = concat({Bytes{0x5F, 2, 0x00, 0x28}, descriptor(0x83, 1)});
    DescriptorList list(bytes.data(), bytes.data() + bytes.size(), false);
    EXPECT_EQ(1, indexOf(list, list.findPrivate(0, 0x83)));
    EXPECT_EQ(-1, indexOf(list, list.findPrivate(0x28, 0x83)));
    EXPECT_EQ(0u, PrivateDataSpecifierDescriptor(list.descriptorAt(list.begin())).value());
}

TEST(Descriptor, NullView) {
    Descriptor d;
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(0u, d.tag());
    EXPECT_EQ(0u, d.length());
    EXPECT_EQ(0u, d.tagExtension());
    EXPECT_EQ(nullptr, d.body());
    // A descriptor without payload has no extension byte to read.
    const unsigned char empty[] = {0x7F, 0x00};
    EXPECT_EQ(0u, Descriptor(empty).tagExtension());
    EXPECT_EQ(0x7Fu, AnyDescriptor::tag(empty));
    EXPECT_EQ(2u, AnyDescriptor::length(empty));
}

}  // namespace descriptorlisttest
