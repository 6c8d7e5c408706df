// UpdateFilterMessage (message 2049, private to the service finder's queue): the NIT filter the
// finder applies from now on. The filter is its owner's and outlives the finder's use of it.
#ifndef SLX_UPDATEFILTERMESSAGE_H
#define SLX_UPDATEFILTERMESSAGE_H

#include "utilities/AnyMessage.h"

class AnyNITFilter;

class UpdateFilterMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2049;

    explicit UpdateFilterMessage(const AnyNITFilter& filter) : m_filter(filter) {}
    int type() const override { return MessageType; }
    const AnyNITFilter& filter() const { return m_filter; }

private:
    const AnyNITFilter& m_filter;
};

#endif
