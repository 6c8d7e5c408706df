#include "slx/tables/RCTSubtableConstIterator.h"

#include "slx/core/BitReader.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/ImageIconDescriptor.h"
#include "slx/tables/RCT.h"
#include "slx/tables/RCTSection.h"
#include "slx/descriptors/ShortEventDescriptor.h"
#include "utilities/NeverFail.h"

#include <cstring>

namespace {

const unsigned MEDIA_URI_LINK = 0;
const unsigned CLASSIFICATION_SCHEME = 2;
const unsigned TERM_PROGRAMME = 2;
const unsigned TERM_SERIES = 5;

// The parts of one link's information that are read.
struct Link {
    unsigned linkType = 0;
    unsigned schemeId = 0;
    unsigned termId = 0;
    const unsigned char* uri = nullptr;
    unsigned uriLength = 0;
    const unsigned char* items = nullptr;  // the first promotional item
    unsigned numberItems = 0;
    bool defaultIconFlag = false;
    unsigned iconId = 0;
    unsigned descriptorLoopLength = 0;
    DescriptorList descriptors;
    bool valid = false;  // a media URI link whose fields all lie within it
};

// Reads the link information of size bytes at info. Only media URI links are read past the
// term; each promotional item is 3 language bytes, a length and the text.
Link readLink(const unsigned char* info, unsigned size) {
    Link link;
    BitReader r(info, size);
    link.linkType = r.getBits(4);
    r.getBits(2);
    link.schemeId = r.getBits(6);
    link.termId = r.getBits(12);
    r.skip(1);  // group_id, precedence
    if (r.error() || link.linkType != MEDIA_URI_LINK) return link;
    link.uriLength = r.getUInt8();
    link.uri = r.current();
    r.skip(link.uriLength);
    r.getBits(2);
    link.numberItems = r.getBits(6);
    link.items = r.current();
    for (unsigned i = 0; i < link.numberItems; ++i) {
        r.skip(3);
        r.skip(r.getUInt8());
    }
    if (r.error()) return link;
    const unsigned char* field = r.current();
    link.defaultIconFlag = r.getBit();
    link.iconId = r.getBits(3);
    link.descriptorLoopLength = r.getBits(12);
    if (r.error()) return link;
    if (link.descriptorLoopLength != 0) link.descriptors = DescriptorList(field, info + size, true);
    link.valid = true;
    return link;
}

// The entry's links in order and its own descriptor loop.
class Entry {
public:
    Entry(const unsigned char* body, unsigned length) : m_body(body), m_end(body + length), m_length(length) {}

    unsigned linkCount() const { return m_length > 10 ? m_body[10] : 0u; }
    // Link n's information (after its 2-byte length field), cut to the entry; false when the
    // entry ends before it.
    bool link(unsigned n, const unsigned char*& info, unsigned& size) const {
        if (n >= linkCount() || m_length <= RCTSectionConstIteratorImplementor::LINKS) return false;
        const unsigned char* p = m_body + RCTSectionConstIteratorImplementor::LINKS;
        for (unsigned k = 0;; ++k) {
            if (m_end - p < 2) return false;
            BitReader r(p, 2);
            unsigned span = (r.getUInt16() & 0x0FFFu) + 2u;
            unsigned left = static_cast<unsigned>(m_end - p);
            if (span > left) span = left;
            if (k == n) {
                info = p + 2;
                size = span - 2;
                return true;
            }
            p += span;
        }
    }
    DescriptorList ownDescriptors() const {
        RCTSectionConstIteratorImplementor walk(m_body, m_end);
        unsigned links = walk.length_of_links();
        if (m_length <= RCTSectionConstIteratorImplementor::LINKS + links) return DescriptorList();
        return DescriptorList(m_body + RCTSectionConstIteratorImplementor::LINKS + links, m_end, true);
    }

private:
    const unsigned char* m_body;
    const unsigned char* m_end;
    unsigned m_length;
};

bool isBookable(const Link& link, unsigned termId) {
    return link.linkType == MEDIA_URI_LINK && link.schemeId == CLASSIFICATION_SCHEME &&
           (termId == TERM_PROGRAMME || termId == TERM_SERIES);
}

// The outcome of one image icon descriptor in the walk of getIconInfo.
enum Step { GO_ON, NEXT_LOOP, FETCHED, FETCH_FAILED };

// One image icon descriptor of the wanted icon: notes completeness, clears the buffer at part
// 0, takes the position and type, and appends the inline data or the fetched file.
Step takeIconPart(const ImageIconDescriptor& icon, GrowableBuffer& buffer, RCTIconInfo& info, bool& complete) {
    unsigned number = icon.descriptorNumber();
    if (number == icon.lastDescriptorNumber()) complete = true;
    unsigned size = 0;
    if (number != 0) {
        const unsigned char* data = icon.iconDataBytes(number, size);
        if (size > 0) buffer.append(data, size);
        return GO_ON;
    }
    buffer.clear();
    unsigned mode = icon.iconTransportMode();
    if (mode != ImageIconDescriptor::MODE_INLINE && mode != ImageIconDescriptor::MODE_URL) return GO_ON;
    info.iconId = static_cast<unsigned char>(icon.iconId());
    info.coordinateSystem = static_cast<int>(icon.iconCoordinateSystem());
    info.horizontalOrigin = static_cast<int>(icon.iconHorizontalOrigin());
    info.verticalOrigin = static_cast<int>(icon.iconVerticalOrigin());
    info.iconType = icon.iconType();
    if (mode == ImageIconDescriptor::MODE_INLINE) {
        const unsigned char* data = icon.iconDataBytes(0, size);
        if (size > 0) buffer.append(data, size);
        return GO_ON;
    }
    if (RCT::fetchIconFile(icon.iconURL(), buffer)) return FETCHED;
    buffer.clear();
    return FETCH_FAILED;
}

}  // namespace

unsigned RCTSubtableConstIterator::linkCount() const {
    BitReader r(body(), length());
    r.skip(10);
    return r.getUInt8();
}

bool RCTSubtableConstIterator::getLinkInfo(unsigned n, RCTLinkInfo& info) const {
    if (body() == nullptr) return false;
    Entry entry(body(), length());
    const unsigned char* bytes = nullptr;
    unsigned size = 0;
    if (!entry.link(n, bytes, size)) return false;
    Link link = readLink(bytes, size);
    if (!link.valid || !isBookable(link, link.termId)) return false;
    info.mediaUri = UString(link.uri, link.uriLength);
    BitReader items(link.items, static_cast<unsigned>(bytes + size - link.items));
    for (unsigned i = 0; i < link.numberItems; ++i) {
        unsigned char code[3];
        for (unsigned k = 0; k < 3; ++k) code[k] = static_cast<unsigned char>(items.getUInt8());
        unsigned textLength = items.getUInt8();
        const unsigned char* text = items.current();
        items.skip(textLength);
        if (items.error()) break;
        LanguageCode language("");
        language.setFromBytes(code);
        info.texts.push_back(RCTPromoText(UString(text, textLength), language));
    }
    DescriptorList::const_iterator shortEvent = link.descriptors.find(ShortEventDescriptor::TAG);
    if (shortEvent != link.descriptors.end()) {
        quolt::String name = ShortEventDescriptor(shortEvent.descriptor()).name();
        info.eventName = UString(name.charArray(), static_cast<unsigned>(strnlen(name.charArray(), name.length())));
    }
    info.termId = static_cast<int>(link.termId);
    info.defaultIconFlag = link.defaultIconFlag;
    info.iconId = static_cast<unsigned char>(link.iconId);
    return true;
}

bool RCTSubtableConstIterator::getIconInfo(unsigned iconId, GrowableBuffer& buffer, RCTIconInfo& info) const {
    if (iconId == 0 || body() == nullptr) return false;
    Entry entry(body(), length());
    bool complete = false;
    for (unsigned n = 0; n < entry.linkCount(); ++n) {
        const unsigned char* bytes = nullptr;
        unsigned size = 0;
        if (!entry.link(n, bytes, size)) break;
        Link link = readLink(bytes, size);
        if (!link.valid || !isBookable(link, link.termId & 0xFFu) || link.descriptorLoopLength == 0) continue;
        const DescriptorList& list = link.descriptors;
        for (DescriptorList::const_iterator it = list.findExtension(ImageIconDescriptor::TAG, ImageIconDescriptor::EXTENSION);
             it != list.end(); it = list.findExtension(ImageIconDescriptor::TAG, ImageIconDescriptor::EXTENSION, ++it)) {
            ImageIconDescriptor icon(it.descriptor());
            if (icon.iconId() != iconId) continue;
            Step step = takeIconPart(icon, buffer, info, complete);
            if (step == FETCH_FAILED) return false;
            if (step == FETCHED) break;
        }
    }
    if (complete) return true;

    DescriptorList own = entry.ownDescriptors();
    if (own.empty()) return false;
    for (DescriptorList::const_iterator it = own.findExtension(ImageIconDescriptor::TAG, ImageIconDescriptor::EXTENSION);
         it != own.end(); it = own.findExtension(ImageIconDescriptor::TAG, ImageIconDescriptor::EXTENSION, ++it)) {
        ImageIconDescriptor icon(it.descriptor());
        if (icon.iconId() != iconId) continue;
        Step step = takeIconPart(icon, buffer, info, complete);
        if (step == FETCH_FAILED) return false;
        if (step == FETCHED) return complete;
        unsigned number = icon.descriptorNumber();
        if (number != 0 && number == icon.lastDescriptorNumber()) {
            quolt::String* data = new (quolt::neverFail) quolt::String();
            if (buffer.size() > 0) data->assign(reinterpret_cast<const char*>(buffer.buffer()), buffer.size());
            info.iconData = CountedPointerOfquolt_String(data);
            return true;
        }
    }
    return complete;
}
