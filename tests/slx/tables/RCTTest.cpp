#include "slx/tables/AnyRCTIconFetcher.h"
#include "slx/descriptors/ImageIconDescriptor.h"
#include "slx/acquisition/NoRelatedContentMessage.h"
#include "slx/tables/RCT.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/RelatedContent.h"
#include "tests/support/RctSectionBuilder.h"
#include "tests/support/SectionBuilder.h"
#include "utilities/QuoltCrc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rcttest {

using testsection::Bytes;
using testsection::descriptor;
using testsection::operator+;
using testsection::text;

namespace {

const unsigned RCT_PID = 0x1F0;

using testrct::Link;
using testrct::rctSection;

// The first descriptor of an icon: transport mode 0 with inline data, or 1 with a URL; a position when asked.
Bytes iconPart0(unsigned iconId, unsigned last, unsigned mode, const char* type, const std::string& dataOrUrl, bool position = false) {
    Bytes p = {0x00, static_cast<unsigned char>(last), static_cast<unsigned char>(0xF8 | iconId),
               static_cast<unsigned char>((mode << 6) | (position ? 0x20 | (3 << 2) : 0x00) | 0x03)};
    if (position) p = p + Bytes{0x12, 0x34, 0x56};  // horizontal 0x123, vertical 0x456
    p = p + Bytes{static_cast<unsigned char>(std::string(type).size())} + text(type);
    p = p + Bytes{static_cast<unsigned char>(dataOrUrl.size())} + text(dataOrUrl.c_str());
    return descriptor(0x7F, p);
}

Bytes iconPart(unsigned iconId, unsigned number, unsigned last, const std::string& data) {
    return descriptor(0x7F, Bytes{0x00, static_cast<unsigned char>((number << 4) | last), static_cast<unsigned char>(0xF8 | iconId),
                                  static_cast<unsigned char>(data.size())} +
                                text(data.c_str()));
}

struct Table {
    explicit Table(const Bytes& section) : bytes(section), rct(RCT_PID, (section[3] << 8) | section[4], RCT::ignoreServiceId(raw())) {
        inserted = rct.insert(raw());
    }
    RawSection raw() const { return RawSection(RCT_PID, bytes.data(), static_cast<unsigned>(bytes.size())); }
    Bytes bytes;
    RCT rct;
    bool inserted;
};

std::string bufferText(const GrowableBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.buffer()), b.size());
}

// A carousel that serves the files it is given by reference.
class FakeCarousel : public AnyRCTIconFetcher {
public:
    bool fetch(const quolt::String& reference, GrowableBuffer& out) override {
        asked.push_back(reference.charArray());
        auto it = files.find(reference.charArray());
        if (it == files.end()) return false;
        out.append(it->second.data(), static_cast<unsigned>(it->second.size()));
        return true;
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
};

// Installs a fetcher for one test.
class RCTIcons : public testing::Test {
protected:
    void SetUp() override { m_previous = RCT::registerIconFetcher(&carousel); }
    void TearDown() override { RCT::registerIconFetcher(m_previous); }
    FakeCarousel carousel;

private:
    AnyRCTIconFetcher* m_previous = nullptr;
};

}  // namespace

TEST(RCT, AddressAndServiceFlag) {
    Table t(rctSection(0x1100, {}, {}));
    ASSERT_TRUE(t.inserted);
    EXPECT_EQ(0x1100u, t.rct.serviceId());
    EXPECT_FALSE(t.rct.ignoreServiceId());
    Table any(rctSection(0x1100, {}, {}, true));
    ASSERT_TRUE(any.inserted);
    EXPECT_TRUE(any.rct.ignoreServiceId());
    RCT other(RCT_PID, 0x1101, false);
    EXPECT_FALSE(other.insert(t.raw()));
    RCT otherPid(0x1F1, 0x1100, false);
    EXPECT_FALSE(otherPid.insert(t.raw()));
    EXPECT_TRUE(RCT::validRCTSection(t.raw(), RCT_PID));
    unsigned entries = 0;
    for (RCTSubtableConstIterator it = t.rct.begin(); it != t.rct.end(); ++it) {
        EXPECT_EQ(0u, it.linkCount());
        ++entries;
    }
    EXPECT_EQ(1u, entries);
}

TEST(RCT, LinkInfo) {
    Link programme;
    programme.uri = "/ep/123";
    programme.items = {{"eng", "Watch now"}, {"und", "Look"}};
    programme.defaultIcon = true;
    programme.iconId = 3;
    programme.descriptors = descriptor(0x4D, text("eng") + Bytes{6} + text("Trail") + Bytes{0} + Bytes{2} + text("ab"));
    Link series;
    series.term = 5;
    series.uri = "crid://bbc.co.uk/s";
    Link wideTerm;
    wideTerm.term = 0x105;
    Link locator;
    locator.linkType = 1;
    Link otherScheme;
    otherScheme.scheme = 3;
    Table t(rctSection(7, {programme, series, wideTerm, locator, otherScheme}, {}));
    ASSERT_TRUE(t.inserted);
    RCTSubtableConstIterator it = t.rct.begin();
    ASSERT_EQ(5u, it.linkCount());
    RCTLinkInfo info;
    ASSERT_TRUE(it.getLinkInfo(0, info));
    EXPECT_EQ(2, info.termId);
    EXPECT_EQ("/ep/123", info.mediaUri);
    ASSERT_EQ(2u, info.texts.size());
    EXPECT_EQ("Watch now", info.texts[0].text);
    EXPECT_STREQ("eng", info.texts[0].language.charArray());
    EXPECT_STREQ("und", info.texts[1].language.charArray());
    EXPECT_EQ("Trail", info.eventName);  // up to its zero byte
    EXPECT_TRUE(info.defaultIconFlag);
    EXPECT_EQ(3, info.iconId);
    RCTLinkInfo second;
    ASSERT_TRUE(it.getLinkInfo(1, second));
    EXPECT_EQ(5, second.termId);
    EXPECT_EQ("crid://bbc.co.uk/s", second.mediaUri);
    EXPECT_TRUE(second.texts.empty());
    EXPECT_EQ("", second.eventName);
    EXPECT_FALSE(second.defaultIconFlag);
    for (unsigned n : {2u, 3u, 4u, 5u}) {
        RCTLinkInfo rejected;
        EXPECT_FALSE(it.getLinkInfo(n, rejected)) << n;
    }
}

// An icon split over three parts in the entry's own loop, the links holding none.
TEST_F(RCTIcons, IconFromTheSectionLoop) {
    Bytes own = iconPart0(2, 2, 0, "image/png", "AB", true) + iconPart(2, 1, 2, "CD") + iconPart(1, 1, 1, "zz") + iconPart(2, 2, 2, "EF");
    Table t(rctSection(7, {}, own));
    ASSERT_TRUE(t.inserted);
    RCTSubtableConstIterator it = t.rct.begin();
    GrowableBuffer buffer;
    RCTIconInfo info;
    ASSERT_TRUE(it.getIconInfo(2, buffer, info));
    EXPECT_EQ("ABCDEF", bufferText(buffer));
    EXPECT_EQ(2, info.iconId);
    EXPECT_EQ(3, info.coordinateSystem);
    EXPECT_EQ(0x123, info.horizontalOrigin);
    EXPECT_EQ(0x456, info.verticalOrigin);
    EXPECT_EQ("image/png", info.iconType);
    ASSERT_FALSE(info.iconData.isNull());
    EXPECT_EQ("ABCDEF", std::string(info.iconData->charArray(), info.iconData->length()));

    GrowableBuffer none;
    RCTIconInfo noInfo;
    EXPECT_FALSE(it.getIconInfo(0, none, noInfo));
    EXPECT_FALSE(it.getIconInfo(4, none, noInfo));
    Table incomplete(rctSection(7, {}, iconPart0(2, 2, 0, "png", "AB") + iconPart(2, 1, 2, "CD")));
    GrowableBuffer partial;
    EXPECT_FALSE(incomplete.rct.begin().getIconInfo(2, partial, noInfo));
    EXPECT_EQ("ABCD", bufferText(partial));
}

// Links of term 2 or 5 in their low 8 bits carry icons too, 0x105 included.
TEST_F(RCTIcons, IconFromALink) {
    Link wideTerm;
    wideTerm.term = 0x105;
    wideTerm.descriptors = iconPart0(5, 0, 0, "image/png", "PNGDATA");
    Table t(rctSection(7, {wideTerm}, {}));
    RCTSubtableConstIterator it = t.rct.begin();
    RCTLinkInfo link;
    EXPECT_FALSE(it.getLinkInfo(0, link));
    GrowableBuffer buffer;
    RCTIconInfo info;
    ASSERT_TRUE(it.getIconInfo(5, buffer, info));
    EXPECT_EQ("PNGDATA", bufferText(buffer));
    EXPECT_EQ(255, info.coordinateSystem);
    EXPECT_EQ("image/png", info.iconType);
}

// An icon broadcast as a carousel file: the "dvb:" URL is read as a "DSM:" reference.
TEST_F(RCTIcons, IconFetchedFromTheCarousel) {
    carousel.files["DSM://icons/logo.png"] = "LOGO";
    carousel.files["DSM://badge.png"] = "BADGE";
    Link link;
    link.descriptors = iconPart0(1, 0, 1, "image/png", "dvb://233a.1004.1044.$/icons/logo.png");
    Table t(rctSection(7, {link}, iconPart0(2, 0, 1, "image/png", "dvb://badge.png")));
    RCTSubtableConstIterator it = t.rct.begin();
    GrowableBuffer buffer;
    RCTIconInfo info;
    ASSERT_TRUE(it.getIconInfo(1, buffer, info));
    EXPECT_EQ("LOGO", bufferText(buffer));
    GrowableBuffer own;
    ASSERT_TRUE(it.getIconInfo(2, own, info));
    EXPECT_EQ("BADGE", bufferText(own));
    EXPECT_EQ((std::vector<std::string>{"DSM://icons/logo.png", "DSM://badge.png"}), carousel.asked);
}

// An icon that cannot be fetched is not found: no icon is reported, and the buffer is empty.
TEST_F(RCTIcons, FailedFetchIsNotFound) {
    struct Case {
        const char* what;
        const char* url;
        bool inLink;
    } cases[] = {
        {"http source", "http://example.com/logo.png", true},
        {"missing file", "dvb://233a.1004.1044/none.png", true},
        {"no origin", "dvb:logo.png", false},
        {"missing file in the entry's loop", "dvb://none.png", false},
    };
    for (const Case& c : cases) {
        Link link;
        if (c.inLink) link.descriptors = iconPart0(1, 0, 1, "image/png", c.url);
        Table t(rctSection(7, {link}, c.inLink ? Bytes() : iconPart0(1, 0, 1, "image/png", c.url)));
        GrowableBuffer buffer;
        buffer.append("old", 3);
        RCTIconInfo info;
        EXPECT_FALSE(t.rct.begin().getIconInfo(1, buffer, info)) << c.what;
        EXPECT_EQ(0u, buffer.size()) << c.what;
        EXPECT_TRUE(info.iconData.isNull()) << c.what;
    }
    RCT::registerIconFetcher(nullptr);
    Table t(rctSection(7, {}, iconPart0(1, 0, 1, "image/png", "dvb://badge.png")));
    GrowableBuffer buffer;
    RCTIconInfo info;
    EXPECT_FALSE(t.rct.begin().getIconInfo(1, buffer, info));
    RCT::registerIconFetcher(&carousel);
}

TEST(RCT, IconReferences) {
    struct Case {
        const char* url;
        const char* reference;
    } cases[] = {
        {"dvb://logo.png", "DSM://logo.png"},
        {"dvb://233a.1004.1044.$/icons/logo.png", "DSM://icons/logo.png"},
        {"dvb://233a.1004.1044/icons/logo.png", "DSM://233a.1004.1044/icons/logo.png"},
        {"dvb:/icons/logo.png", "DSM:/icons/logo.png"},
        {"http://host/logo.png", ""},
        {"dvb:///logo.png", ""},
        {"logo.png", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.reference, RCT::iconReference(UString(c.url)).charArray()) << c.url;
}

TEST(ImageIconDescriptor, Fields) {
    Bytes first = iconPart0(6, 3, 0, "png", "DATA", true);
    ImageIconDescriptor d{Descriptor(first.data())};
    EXPECT_EQ(6u, d.iconId());
    EXPECT_EQ(0u, d.descriptorNumber());
    EXPECT_EQ(3u, d.lastDescriptorNumber());
    EXPECT_EQ(0u, d.iconTransportMode());
    EXPECT_TRUE(d.hasPosition());
    EXPECT_EQ(9, d.iconTypeLengthOffset());
    EXPECT_EQ("png", d.iconType());
    unsigned size = 0;
    const unsigned char* data = d.iconDataBytes(0, size);
    ASSERT_EQ(4u, size);
    EXPECT_EQ(0, std::memcmp("DATA", data, 4));
    EXPECT_EQ("", d.iconURL());
    Bytes later = iconPart(6, 2, 3, "MORE");
    ImageIconDescriptor l{Descriptor(later.data())};
    EXPECT_EQ(255u, l.iconTransportMode());
    EXPECT_FALSE(l.hasPosition());
    EXPECT_EQ(255u, l.iconCoordinateSystem());
    EXPECT_EQ(-1, l.iconTypeLengthOffset());
    EXPECT_EQ("", l.iconType());
    data = l.iconDataBytes(2, size);
    ASSERT_EQ(4u, size);
    EXPECT_EQ(0, std::memcmp("MORE", data, 4));
    Bytes url = iconPart0(1, 0, 1, "png", "dvb://x");
    ImageIconDescriptor u{Descriptor(url.data())};
    EXPECT_EQ(6, u.iconTypeLengthOffset());
    EXPECT_EQ("dvb://x", u.iconURL());
    EXPECT_EQ(nullptr, u.iconDataBytes(0, size));
    EXPECT_EQ(0u, size);
}

TEST(RelatedContent, PromotionalTextByLanguage) {
    ArrayOfRCTPromoText texts;
    texts.push_back(RCTPromoText(UString("A"), LanguageCode("eng")));
    texts.push_back(RCTPromoText(UString("B"), LanguageCode("und")));
    texts.push_back(RCTPromoText(UString("C"), LanguageCode("und")));
    RelatedContent r(UString("Name"), texts, true, UString("crid://a/b"), 0x233A, 0x1100);
    EXPECT_EQ("A", r.promotionalText(LanguageCode("eng")));
    EXPECT_EQ("C", r.promotionalText(LanguageCode("ger")));
    ArrayOfRCTPromoText french;
    french.push_back(RCTPromoText(UString("A"), LanguageCode("fre")));
    EXPECT_EQ("A", RelatedContent(UString(), french, false, UString(), 0, 0).promotionalText(LanguageCode("eng")));
    RelatedContent none(UString(), ArrayOfRCTPromoText(), false, UString(), 0, 0);
    EXPECT_EQ("", none.promotionalText(LanguageCode("eng")));
    RelatedContent alsoNone(UString(), ArrayOfRCTPromoText(), true, UString(), 0, 0);
    EXPECT_EQ(&none.promotionalText(LanguageCode("eng")), &alsoNone.promotionalText(LanguageCode("fre")));  // one shared text
    EXPECT_TRUE(r.series());
    EXPECT_EQ(0x233Au, r.onid());
    EXPECT_EQ(0x1100u, r.serviceId());
    EXPECT_EQ(RelatedContent::NO_ICON, r.iconType());
    EXPECT_EQ(nullptr, r.icon());
    EXPECT_EQ(34, NoRelatedContentMessage().type());
}

// Copies share the icon bytes and keep them after the original is gone.
TEST(RelatedContent, IconsAndCopies) {
    RCTIconInfo info;
    info.iconId = 2;
    info.coordinateSystem = 1;
    info.iconType = "image/png";
    info.iconData = CountedPointerOfquolt_String(new quolt::String("PNG"));
    RelatedContent* original = new RelatedContent(UString("Name"), ArrayOfRCTPromoText(), false, UString("crid://a/b"), 1, 2);
    original->icon(info);
    EXPECT_EQ(RelatedContent::OWN_ICON, original->iconType());
    EXPECT_EQ(2, info.iconData.count());
    RelatedContent copy(*original);
    RelatedContent assigned(UString(), ArrayOfRCTPromoText(), true, UString(), 0, 0);
    assigned.defaultIcon(info);
    assigned = copy;
    delete original;
    ASSERT_NE(nullptr, copy.icon());
    EXPECT_EQ("PNG", std::string(copy.icon()->iconData->charArray()));
    EXPECT_EQ("image/png", copy.icon()->iconType);
    EXPECT_EQ(RelatedContent::OWN_ICON, assigned.iconType());
    EXPECT_EQ("crid://a/b", assigned.uri());
    EXPECT_EQ(3, info.iconData.count());
    copy.defaultIcon();
    EXPECT_EQ(RelatedContent::DEFAULT_ICON, copy.iconType());
    EXPECT_EQ(nullptr, copy.icon());
    assigned.destroyIcon();
    EXPECT_EQ(RelatedContent::OWN_ICON, assigned.iconType());
    EXPECT_EQ(1, info.iconData.count());
}

}  // namespace rcttest
