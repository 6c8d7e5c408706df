#include "slx/guide/StandardEITEventParseStrategy.h"

#include "slx/guide/EITEventDescriptorListBuilder.h"

namespace {
enum : unsigned {
    CONTENT_TAG = 0x54,
    CONTENT_IDENTIFIER_TAG = 0x76,
    PARENTAL_RATING_TAG = 0x55,
    CA_IDENTIFIER_TAG = 0x53,
    PREFERRED_NAME_IDENTIFIER_TAG = 0x85,
    COMPONENT_TAG = 0x50,
    GUIDANCE_TAG = 0x89,
    FTA_CONTENT_MANAGEMENT_TAG = 0x7E
};
const LanguageCode kAnyLanguage("und");
}  // namespace

unsigned StandardEITEventParseStrategy::parseEventDescriptors(const EITEventDescriptorList& source, unsigned char* buffer,
                                                              const EITEventParseParams& params) const {
    if (source.body() == nullptr || source.length() == 0 || params.state() == EVENT_NOT_WANTED || buffer == nullptr) return 0;
    DescriptorList loop = source.list();
    EITEventDescriptorListBuilder builder;
    builder.setWorkspaceBuffer(buffer);
    if (CountryIF::isNordig(params.country())) {
        builder.setPrivateDescriptorValue(NORDIG_SPECIFIER);
    } else if (params.country() == UNITED_KINGDOM) {
        builder.setPrivateDescriptorValue(UK_SPECIFIER);
    }
    unsigned short mask = params.state() == EVENT_FULL ? m_fullFields : m_basicFields;
    const LanguageCode& language = params.languageCode();
    if (mask & CONTENT) builder.appendDescriptorWithTagFrom(CONTENT_TAG, loop);
    if (mask & CONTENT_IDENTIFIER) builder.appendAllDescriptorsWithTagFrom(CONTENT_IDENTIFIER_TAG, loop);
    if (mask & PARENTAL_RATING) builder.appendDescriptorWithTagFrom(PARENTAL_RATING_TAG, loop);
    if (mask & CA_IDENTIFIER) builder.appendDescriptorWithTagFrom(CA_IDENTIFIER_TAG, loop);
    if (mask & PREFERRED_NAME_IDENTIFIER) builder.appendDescriptorWithTagFrom(PREFERRED_NAME_IDENTIFIER_TAG, loop);
    if ((mask & EXTENDED_EVENT) && !builder.appendEEDescriptorWithLanguageCodeFrom(language, loop)) {
        builder.appendEEDescriptorWithLanguageCodeFrom(kAnyLanguage, loop);
    }
    if (mask & SHORT_EVENT) {
        bool nameOnly = (mask & SHORT_EVENT_TEXT) == 0;
        if (!builder.appendSEDescriptorWithLanguageCodeFrom(language, loop, nameOnly)) {
            builder.appendSEDescriptorWithLanguageCodeFrom(kAnyLanguage, loop, nameOnly);
        }
    }
    if (mask & LINKAGE) builder.appendAllLinkageDescriptors(loop);
    if (mask & COMPONENT) builder.appendAllDescriptorsWithTagFrom(COMPONENT_TAG, loop);
    if ((mask & GUIDANCE) && !builder.appendPrivateDescriptorWithLanguageCodeFrom(UK_SPECIFIER, GUIDANCE_TAG, language, loop)) {
        builder.appendPrivateDescriptorWithLanguageCodeFrom(UK_SPECIFIER, GUIDANCE_TAG, kAnyLanguage, loop);
    }
    builder.appendAllDescriptorsWithTagFrom(FTA_CONTENT_MANAGEMENT_TAG, loop);
    return builder.currentSize();
}
