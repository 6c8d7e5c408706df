#include "slx/tables/ServiceComponentPmtParser.h"

#include "slx/core/AACType.h"
#include "slx/tables/PMTSubtableConstIterator.h"

namespace {

// Audio described by an AAC descriptor, high-efficiency when its profile and level say so.
void takeAac(const AACDescriptor& descriptor, ServiceComponent& out) {
    AACType type;
    type.setProfileAndLevel(static_cast<unsigned char>(descriptor.getProfileAndLevel()));
    out.type = ServiceComponent::AUDIO;
    out.aac = true;
    out.heAac = type.isHighEfficiencyAAC();
}

bool kindAllows(ServiceComponent::Type kind, ServiceComponent::Type wanted) {
    return kind == ServiceComponent::NO_TYPE || kind == wanted;
}

// A teletext stream is subtitles when it lists subtitle pages (types 2 and 5) and subtitles (or
// anything) are looked for; else teletext when it lists other pages (1, 3, 4) and teletext (or
// anything) is looked for.
ServiceComponent::Type teletextKind(const TeletextDescriptor& descriptor, ServiceComponent::Type kind) {
    bool subtitlePages = false;
    bool teletextPages = false;
    for (unsigned i = 0; i < descriptor.numberOfLanguages(); ++i) {
        unsigned type = descriptor.teletextType(i);
        subtitlePages = subtitlePages || type == 2 || type == 5;
        teletextPages = teletextPages || type == 1 || type == 3 || type == 4;
    }
    if (subtitlePages && kindAllows(kind, ServiceComponent::SUBTITLE)) return ServiceComponent::SUBTITLE;
    if (teletextPages && kindAllows(kind, ServiceComponent::TELETEXT)) return ServiceComponent::TELETEXT;
    return ServiceComponent::NO_TYPE;
}

}  // namespace

void ServiceComponentPmtParser::parse(const PMTSubtableConstIterator& stream, ServiceComponent::Type kind, ServiceComponent& out) {
    out.type = ServiceComponent::NO_TYPE;
    out.coding = ServiceComponent::CODING_NONE;
    out.streamType = stream.streamType();
    switch (out.streamType) {
        case 1: case 2:
            out.type = ServiceComponent::VIDEO;
            out.coding = ServiceComponent::CODING_MPEG;
            break;
        case 3: case 4:
            out.type = ServiceComponent::AUDIO;
            break;
        case 15: case 17: {
            AACDescriptor aac = stream.aacDescriptor();
            if (aac.length() != 0) takeAac(aac, out);
            break;
        }
        case 27:
            out.type = ServiceComponent::VIDEO;
            out.coding = ServiceComponent::CODING_H264;
            break;
        default: {
            AC3Descriptor ac3 = stream.ac3Descriptor();
            EAC3Descriptor eac3 = stream.eac3Descriptor();
            AACDescriptor aac = stream.aacDescriptor();
            TeletextDescriptor teletext = stream.teletextDescriptor();
            if (ac3.length() != 0) {
                out.type = ServiceComponent::AUDIO;
                out.ac3 = true;
                out.eac3 = eac3.length() != 0;
            } else if (eac3.length() != 0) {
                out.type = ServiceComponent::AUDIO;
                out.ac3 = false;
                out.eac3 = true;
            } else if (aac.length() != 0) {
                takeAac(aac, out);
            } else if (stream.subtitlingDescriptor().length() != 0) {
                out.type = ServiceComponent::SUBTITLE;
            } else if (teletext.length() != 0 && teletext.numberOfLanguages() > 0) {
                out.type = teletextKind(teletext, kind);
            }
            break;
        }
    }
    out.componentTag = stream.componentTag();
    out.pid = stream.pid();
}
