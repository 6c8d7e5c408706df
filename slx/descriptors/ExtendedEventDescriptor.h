// The extended event descriptor (tag 0x4E): one part (descriptor_number of
// last_descriptor_number) of an event's long description: its language, items of a
// description and its value, and a piece of text. An event's full text is the text of its
// parts joined in descriptor_number order.
#ifndef SLX_EXTENDEDEVENTDESCRIPTOR_H
#define SLX_EXTENDEDEVENTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/core/LanguageCode.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class ExtendedEventDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x4E };
    explicit ExtendedEventDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned this_descriptor_number() const { return byteAt(2) >> 4; }
    unsigned last_descriptor_number() const { return byteAt(2) & 0x0Fu; }
    // The normalised language; "und" when descriptor_length is 3 or less.
    LanguageCode languageCode() const;
    // Items that start within length_of_items.
    unsigned numberOfItems() const;
    // The description and the value of item i; empty when there is no item i.
    quolt::String item_description(unsigned i) const;
    quolt::String item_information(unsigned i) const;
    // The text after the items.
    quolt::String text() const;

    // An event's full description in one language: the texts of the extended event
    // descriptors of its loop in that language, each decoded (long form) and joined in
    // descriptor_number order (parts with the same number in loop order).
    static UString fullText(const DescriptorList& events, const LanguageCode& language);

private:
    enum : unsigned { ITEMS = 7, NONE = 0 };
    // The end of the items loop (7 + length_of_items) and the offset of item i (NONE when absent).
    unsigned itemsEnd() const { return ITEMS + byteAt(6); }
    unsigned itemAt(unsigned i) const;
    unsigned nextItem(unsigned p) const { return p + 2 + byteAt(p) + byteAt(p + 1 + byteAt(p)); }
};

#endif
