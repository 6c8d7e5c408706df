// CarouselDvbLocator: a locator as CRID resolution returns it: a TvaDvbLocator that may carry a
// priority prefix ("2=dvb://...") and a carousel section ("$" carousel id in hex, then "/" and a
// subtree path, or "@"), kept with the locator.
#ifndef BOOKING_SYSTEM_CAROUSELDVBLOCATOR_H
#define BOOKING_SYSTEM_CAROUSELDVBLOCATOR_H

#include "booking_system/TvaDvbLocator.h"

#include <cstdint>
#include <vector>

class CarouselDvbLocator : public TvaDvbLocator {
public:
    enum : uint32_t { NO_CAROUSEL_ID = 0xDEADBEEFu };

    CarouselDvbLocator() : m_carouselId(NO_CAROUSEL_ID), m_carousel(false), m_priorityAdjustment(0) {}
    bool initialise(const char* text) override;

    uint32_t carouselId() const { return m_carouselId; }
    const UString& subtreePath() const { return m_subtreePath; }
    bool isCarousel() const { return m_carousel; }
    int priorityAdjustment() const { return m_priorityAdjustment; }

private:
    uint32_t m_carouselId;
    UString m_subtreePath;
    bool m_carousel;
    int m_priorityAdjustment;
};

// Owned by whoever holds the array (it deletes the locators itself).
typedef std::vector<CarouselDvbLocator*> ArrayOfCarouselDvbLocatorPtr;

#endif
