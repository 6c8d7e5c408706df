// DsmccCarouselSelectionOptions: which carousel of a service a session mounts and for which
// client. A plain value.
#ifndef SLX_DSMCC_DSMCCCAROUSELSELECTIONOPTIONS_H
#define SLX_DSMCC_DSMCCCAROUSELSELECTIONOPTIONS_H

class DsmccCarouselSelectionOptions {
public:
    enum CarouselSelection {
        kAny = 0,
        kObjectCarousel = 1,
        kUkMheg = 2,
        kOverAirDownload = 3,
        kHbbTV = 4,
        kKeepCurrent = 5,
        kCarouselId = 6,
        kComponentTag = 7,
        kNone = 8,
    };
    // Client 2 mounts a specific carousel for itself (the HbbTV side); any other is the MHEG side.
    enum CarouselClient { kMhegClient = 0, kSpecificCarouselClient = 2 };

    DsmccCarouselSelectionOptions() {}
    DsmccCarouselSelectionOptions(int selection, int value, bool keep, bool strict, int client)
        : m_selection(selection), m_value(value), m_keep(keep), m_strict(strict), m_client(client) {}

    int selection() const { return m_selection; }
    int value() const { return m_value; }
    bool keepApplicationRunning() const { return m_keep; }
    bool strict() const { return m_strict; }
    int client() const { return m_client; }
    bool usingSpecificCarousel() const { return m_selection == kCarouselId || m_selection == kComponentTag; }
    bool isSpecificCarouselId(unsigned id) const { return m_selection == kCarouselId && unsigned(m_value) == id; }
    bool isSpecificCarouselTag(unsigned tag) const { return m_selection == kComponentTag && unsigned(m_value) == tag; }
    bool hasSpecificCarouselClient() const { return m_client == kSpecificCarouselClient; }
    // Selection 5 (keep the current carousel) becomes selection 6 with that id.
    void setCurrentCarouselId(unsigned id) {
        if (m_selection == kKeepCurrent) {
            m_selection = kCarouselId;
            m_value = int(id);
        }
    }

private:
    int m_selection = 0;
    int m_value = 0;
    bool m_keep = false;
    bool m_strict = false;
    int m_client = 0;
};

#endif
