// RelatedContent: one piece of related content offered for booking, as the related content
// client makes it of one RCT link and the trailer booking publisher hands it to the UI: the
// event name, the promotional texts, whether it is a series, its CRID, the service it belongs
// to and the icon to show (none, the default icon, or the link's own icon, which it owns).
#ifndef SLX_RELATEDCONTENT_H
#define SLX_RELATEDCONTENT_H

#include "slx/core/LanguageCode.h"
#include "slx/tables/RCTIconInfo.h"
#include "slx/tables/RCTPromoText.h"
#include "utilities/UString.h"

class RelatedContent {
public:
    enum IconType { NO_ICON = 0, DEFAULT_ICON = 1, OWN_ICON = 2 };

    RelatedContent(const UString& eventName, const ArrayOfRCTPromoText& texts, bool series, const UString& uri, unsigned int onid,
                   unsigned int serviceId);
    // Copies every value; the copy gets its own icon record sharing the icon data.
    RelatedContent(const RelatedContent& other);
    RelatedContent& operator=(const RelatedContent& other);
    ~RelatedContent();

    const UString& eventName() const { return m_eventName; }
    const ArrayOfRCTPromoText& texts() const { return m_texts; }
    bool series() const { return m_series; }
    const UString& uri() const { return m_uri; }
    unsigned int onid() const { return m_onid; }
    unsigned int serviceId() const { return m_serviceId; }
    IconType iconType() const { return m_iconType; }
    // The icon; null when there is none.
    const RCTIconInfo* icon() const { return m_icon; }

    // The text in the language; else the last undetermined ("und") text, else the first; an
    // empty text shared by the program when there are none.
    const UString& promotionalText(const LanguageCode& language) const;

    // The default icon without a record of its own.
    void defaultIcon();
    // The default icon, or the link's own icon, described by info (a copy is kept).
    void defaultIcon(const RCTIconInfo& info) { changeIcon(DEFAULT_ICON, info); }
    void icon(const RCTIconInfo& info) { changeIcon(OWN_ICON, info); }
    void changeIcon(IconType type, const RCTIconInfo& info);
    // Deletes the icon record; the icon type stays.
    void destroyIcon();

private:
    UString m_eventName;
    ArrayOfRCTPromoText m_texts;
    bool m_series;
    UString m_uri;
    unsigned int m_onid;
    unsigned int m_serviceId;
    IconType m_iconType;
    RCTIconInfo* m_icon;
};

#endif
