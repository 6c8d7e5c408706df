#include "slx/dsmcc/PreferredBootPidSelector.h"

ElementaryStream* PreferredBootPidSelector::findBootPid(const DsmccElementaryStreamList& list) const {
    const int selection = m_options.selection();
    if (selection == DsmccCarouselSelectionOptions::kNone) return nullptr;
    ElementaryStream* choice = nullptr;
    int choiceCategory = 0;
    unsigned bestMhegPriority = 0;
    bool mhegSeen = false;
    for (const auto& entry : list) {
        ElementaryStream& stream = *entry;
        int category = 0;
        switch (stream.carouselType()) {
            case 6:
                category = 1;
                break;
            case 4:
                if (stream.isMhegBootPid() && (!mhegSeen || stream.bootPriority() >= bestMhegPriority)) {
                    bestMhegPriority = stream.bootPriority();
                    mhegSeen = true;
                    category = 2;
                }
                break;
            case 1:
            case 2:
            case 3:
                if (stream.isOadBootPid()) category = 3;
                break;
            case 5:
                category = 4;
                break;
            default:
                break;
        }
        // A carousel the options name by its id or component tag is the one, whatever its kind:
        // a second carousel of a service need not announce itself as a boot carousel.
        if (stream.carouselType() != 0) {
            if (selection == DsmccCarouselSelectionOptions::kCarouselId) {
                if (stream.carouselIdFound() && m_options.isSpecificCarouselId(stream.carouselId())) return &stream;
            } else if (selection == DsmccCarouselSelectionOptions::kComponentTag) {
                if (stream.getPidFromAssociationTag(unsigned(m_options.value())) == stream.GetPid()) return &stream;
            }
        }
        if (category == 0) continue;
        if (category == selection || (selection == 0 && (!choice || choiceCategory == category))) {
            choice = &stream;
            choiceCategory = category;
        } else if (!m_options.strict() && !choice) {
            choice = &stream;
            choiceCategory = category;
        }
    }
    return choice;
}
