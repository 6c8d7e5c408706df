#include "ivra/RCTSectionRelay.h"

#include "ivra/relatedcontent/RCTSectionPublisher.h"

void RCTSectionRelay::update(const CountedPointerOfRCT& rct, unsigned version) {
    RCTSectionPublisher* publisher = m_publisher.load();
    if (publisher == nullptr || rct.isNull()) return;
    for (SubtableSectionConstIterator it = rct->beginSection(); it != rct->endSection(); ++it) {
        CountedPointerOfSection section = it.section();
        if (section.isNull()) continue;
        publisher->rctSection(m_tuner, section->pid(), static_cast<int>(rct->serviceId()), static_cast<int>(version), section->body(),
                              section->length());
    }
}
