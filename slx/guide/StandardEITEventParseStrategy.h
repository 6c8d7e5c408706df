// StandardEITEventParseStrategy: keeps, of an event's descriptors, those its field mask selects
// (the full mask for fully kept events, the basic mask otherwise), in this order:
//   0x008 the content descriptor (the builder's content rule), 0x040 every content identifier,
//   0x010 the first parental rating, 0x400 the first CA identifier, 0x020 the first 0x85,
//   0x004 the extended event descriptors in the event language (else the first in any),
//   0x001 the short event descriptor in the event language (else any; without 0x002 its name
//   only), 0x080 the event linkages, 0x100 every component descriptor, 0x200 the UK guidance
//   descriptor in the event language (else an undetermined one), and always every FTA content
//   management descriptor.
#ifndef SLX_STANDARDEITEVENTPARSESTRATEGY_H
#define SLX_STANDARDEITEVENTPARSESTRATEGY_H

#include "slx/guide/AnyEITEventParseStrategy.h"

class StandardEITEventParseStrategy : public AnyEITEventParseStrategy {
public:
    enum : unsigned short {
        SHORT_EVENT = 0x001,
        SHORT_EVENT_TEXT = 0x002,
        EXTENDED_EVENT = 0x004,
        CONTENT = 0x008,
        PARENTAL_RATING = 0x010,
        PREFERRED_NAME_IDENTIFIER = 0x020,
        CONTENT_IDENTIFIER = 0x040,
        LINKAGE = 0x080,
        COMPONENT = 0x100,
        GUIDANCE = 0x200,
        CA_IDENTIFIER = 0x400,
        DEFAULT_FULL_FIELDS = 0x41F,
        DEFAULT_BASIC_FIELDS = 0x001
    };
    enum : unsigned { NORDIG_SPECIFIER = 0x29, UK_SPECIFIER = 0x233A };
    enum : CountryCode { UNITED_KINGDOM = 13 };

    StandardEITEventParseStrategy() : m_fullFields(DEFAULT_FULL_FIELDS), m_basicFields(DEFAULT_BASIC_FIELDS) {}

    bool initialise() override { return true; }
    void setFieldsToKeep(unsigned short fullFields, unsigned short basicFields) override {
        m_fullFields = fullFields;
        m_basicFields = basicFields;
    }
    unsigned parseEventDescriptors(const EITEventDescriptorList& source, unsigned char* buffer,
                                   const EITEventParseParams& params) const override;
    void setFreeSatelliteModeEnabled(bool) override {}

    unsigned short fullFields() const { return m_fullFields; }
    unsigned short basicFields() const { return m_basicFields; }

private:
    unsigned short m_fullFields;
    unsigned short m_basicFields;
};

#endif
