#include "slx/tables/RelatedContent.h"

#include "utilities/NeverFail.h"

RelatedContent::RelatedContent(const UString& eventName, const ArrayOfRCTPromoText& texts, bool series, const UString& uri,
                               unsigned int onid, unsigned int serviceId)
    : m_eventName(eventName),
      m_texts(texts),
      m_series(series),
      m_uri(uri),
      m_onid(onid),
      m_serviceId(serviceId),
      m_iconType(NO_ICON),
      m_icon(nullptr) {}

RelatedContent::RelatedContent(const RelatedContent& other)
    : m_eventName(other.m_eventName),
      m_texts(other.m_texts),
      m_series(other.m_series),
      m_uri(other.m_uri),
      m_onid(other.m_onid),
      m_serviceId(other.m_serviceId),
      m_iconType(other.m_iconType),
      m_icon(other.m_icon != nullptr ? new (quolt::neverFail) RCTIconInfo(*other.m_icon) : nullptr) {}

RelatedContent& RelatedContent::operator=(const RelatedContent& other) {
    if (this == &other) return *this;
    RCTIconInfo* copy = other.m_icon != nullptr ? new (quolt::neverFail) RCTIconInfo(*other.m_icon) : nullptr;
    destroyIcon();
    m_eventName = other.m_eventName;
    m_texts = other.m_texts;
    m_series = other.m_series;
    m_uri = other.m_uri;
    m_onid = other.m_onid;
    m_serviceId = other.m_serviceId;
    m_iconType = other.m_iconType;
    m_icon = copy;
    return *this;
}

RelatedContent::~RelatedContent() {
    destroyIcon();
}

const UString& RelatedContent::promotionalText(const LanguageCode& language) const {
    static const UString* const s_empty = new (quolt::neverFail) UString();
    if (m_texts.empty()) return *s_empty;
    const RCTPromoText* undetermined = nullptr;
    for (unsigned i = 0; i < m_texts.size(); ++i) {
        if (m_texts[i].language == language) return m_texts[i].text;
        if (m_texts[i].language == "und") undetermined = &m_texts[i];
    }
    return undetermined != nullptr ? undetermined->text : m_texts[0].text;
}

void RelatedContent::defaultIcon() {
    destroyIcon();
    m_iconType = DEFAULT_ICON;
}

void RelatedContent::changeIcon(IconType type, const RCTIconInfo& info) {
    RCTIconInfo* copy = new (quolt::neverFail) RCTIconInfo(info);
    destroyIcon();
    m_icon = copy;
    m_iconType = type;
}

void RelatedContent::destroyIcon() {
    delete m_icon;
    m_icon = nullptr;
}
