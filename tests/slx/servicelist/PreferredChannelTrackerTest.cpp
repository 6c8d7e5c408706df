// The preferred channel tracker on its own: which candidate becomes preferred as each is offered.
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/PreferredChannelTracker.h"
#include "tests/slx/servicelist/FakeTuner.h"

#include <gtest/gtest.h>

namespace {

// Each test gives a tracker a series of candidates and states after each one whether it became the
// preferred channel. The fake tuner supplies the signal figures, and the tracker keeps the best so
// far, so the order of the offers is part of every case.
struct Offer {
    int channel;
    bool preferred;
};

void offer(PreferredChannelTracker& tracker, const FakeTuner& tuner, std::initializer_list<Offer> offers) {
    for (const Offer& o : offers) {
        tracker.trackChannel(tuner, TransportStreamAddress(o.channel));
        // lastTrackedPreferred() speaks of the latest candidate only, so it has to be checked
        // after each offer.
        EXPECT_EQ(o.preferred, tracker.lastTrackedPreferred()) << "channel " << o.channel;
    }
}

TEST(PreferredChannelTracker, StrictlyBetterSignalWins) {
    FakeTuner tuner;
    tuner.setSignal(TransportStreamAddress(21), 50, 10);
    tuner.setSignal(TransportStreamAddress(22), 50, 20);
    tuner.setSignal(TransportStreamAddress(23), 40, 90);
    tuner.setSignal(TransportStreamAddress(24), 50, 20);
    tuner.setSignal(TransportStreamAddress(25), 51, 0);
    PreferredChannelTracker tracker(false);
    EXPECT_STREQ("quality -1, level -1", tracker.preferredDescription().charArray());
    // At equal quality 50 the level decides, so 22 beats 21. 23 loses on quality despite level 90,
    // 24 only equals 22, and 26 has no figures. 25 wins with quality 51 although its level is 0.
    offer(tracker, tuner, {{21, true}, {22, true}, {23, false}, {24, false}, {26, false}, {25, true}});
    EXPECT_STREQ("quality 51, level 0", tracker.preferredDescription().charArray());
}

TEST(PreferredChannelTracker, WithoutAnySignalEachIsPreferredInTurn) {
    FakeTuner tuner;
    PreferredChannelTracker tracker(false);
    offer(tracker, tuner, {{21, true}, {22, true}, {23, true}});
    // Once one candidate had figures, candidates without are passed over.
    tuner.setSignal(TransportStreamAddress(24), 1, 1);
    offer(tracker, tuner, {{24, true}, {25, false}});
}

TEST(PreferredChannelTracker, CurrentMultiplexWinsOutright) {
    FakeTuner tuner;
    tuner.setSignal(TransportStreamAddress(21), 90, 90);
    tuner.setSignal(TransportStreamAddress(22), 10, 10);
    tuner.setSignal(TransportStreamAddress(23), 99, 99);
    tuner.setCurrent(TransportStreamAddress(22));
    PreferredChannelTracker tracker(true);
    // 22 is the current multiplex and takes over with quality 10 against 90; after that not even
    // 99 displaces it.
    offer(tracker, tuner, {{21, true}, {22, true}, {23, false}, {21, false}});
    EXPECT_STREQ("quality 10, level 10", tracker.preferredDescription().charArray());

    // Without the preference the current multiplex is just another candidate.
    PreferredChannelTracker plain(false);
    offer(plain, tuner, {{21, true}, {22, false}, {23, true}});
}

}  // namespace
