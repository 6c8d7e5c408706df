// RelatedContentMessage (message 33): one bookable item of related content on its way from the
// related content client to the control task, which hands it to the trailer booking publisher.
#ifndef SLX_RELATEDCONTENTMESSAGE_H
#define SLX_RELATEDCONTENTMESSAGE_H

#include "slx/tables/RelatedContent.h"
#include "utilities/AnyMessage.h"

class RelatedContentMessage : public AnyMessage {
public:
    enum { TYPE = 33 };
    explicit RelatedContentMessage(const RelatedContent& item) : m_item(item) {}
    int type() const override { return TYPE; }
    const RelatedContent& relatedContent() const { return m_item; }

private:
    RelatedContent m_item;
};

#endif
