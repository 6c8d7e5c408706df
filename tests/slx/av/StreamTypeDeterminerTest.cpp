// The stream type of audio and video components whose PMT entry left it open, by service type,
// codec flags and the caller's audio type.
#include "slx/av/StreamTypeDeterminer.h"

#include <gtest/gtest.h>

namespace streamtypetest {

struct Flags {
    bool ac3, aac, heAac, eac3;
};

ServiceComponent component(ServiceComponent::Type type, unsigned streamType, Flags flags) {
    ServiceComponent c(1, type, ServiceComponent::UNTAGGED, 0x100, streamType, LanguageCode("eng"));
    c.ac3 = flags.ac3;
    c.aac = flags.aac;
    c.heAac = flags.heAac;
    c.eac3 = flags.eac3;
    return c;
}

TEST(StreamTypeDeterminerTest, FillsOpenStreamTypes) {
    const Flags none{false, false, false, false}, ac3{true, false, false, false}, aac{false, true, false, false},
        heAac{false, true, true, false}, eac3{false, false, false, true};
    struct Case {
        const char* name;
        ServiceType service;
        int audioType;
        ServiceComponent::Type type;
        unsigned streamType;
        Flags flags;
        unsigned expected;
        Flags expectedFlags;
    } cases[] = {
        {"HD audio, no codec, service runner: AC-3", 25, 0, ServiceComponent::AUDIO, 6, none, 6, ac3},
        {"HD audio, no codec, MHEG player: HE-AAC", 22, 1, ServiceComponent::AUDIO, 6, none, 17, heAac},
        {"advanced radio, AAC", 10, 0, ServiceComponent::AUDIO, 0, aac, 15, aac},
        {"advanced SD, HE-AAC", 22, 0, ServiceComponent::AUDIO, 0, heAac, 17, heAac},
        {"HD, E-AC-3", 25, 1, ServiceComponent::AUDIO, 6, eac3, 6, eac3},
        {"television, no codec: MPEG-2 audio", 1, 0, ServiceComponent::AUDIO, 6, none, 4, none},
        {"radio, AC-3 kept", 2, 0, ServiceComponent::AUDIO, 6, ac3, 6, ac3},
        {"data broadcast, no codec", 12, 0, ServiceComponent::AUDIO, 0, none, 4, none},
        {"service type 26 kept", 26, 0, ServiceComponent::AUDIO, 6, none, 6, none},
        {"audio of a set stream type kept", 25, 0, ServiceComponent::AUDIO, 3, none, 3, none},
        {"television video: MPEG-2", 1, 0, ServiceComponent::VIDEO, 0, none, 2, none},
        {"SD advanced video: H.264", 22, 0, ServiceComponent::VIDEO, 6, none, 27, none},
        {"HD video: H.264", 25, 0, ServiceComponent::VIDEO, 0, none, 27, none},
        {"video of stream type 3 kept", 1, 0, ServiceComponent::VIDEO, 3, none, 3, none},
        {"subtitles kept", 25, 0, ServiceComponent::SUBTITLE, 6, none, 6, none},
    };
    for (const Case& c : cases) {
        ServiceComponent s = component(c.type, c.streamType, c.flags);
        StreamTypeDeterminer(c.service, c.audioType).updateServiceComponent(s);
        EXPECT_EQ(c.expected, s.streamType) << c.name;
        EXPECT_EQ(c.expectedFlags.ac3, s.ac3) << c.name;
        EXPECT_EQ(c.expectedFlags.aac, s.aac) << c.name;
        EXPECT_EQ(c.expectedFlags.heAac, s.heAac) << c.name;
        EXPECT_EQ(c.expectedFlags.eac3, s.eac3) << c.name;
    }
}

}  // namespace streamtypetest
