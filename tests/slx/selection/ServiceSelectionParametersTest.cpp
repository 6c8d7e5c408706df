// The selection records and messages, and what the control task publishes for each status a
// supervisor reports.
#include "slx/core/AnyOpaqueDeletableData.h"
#include "slx/selection/ActivateServiceMessage.h"
#include "slx/selection/DeselectServiceMessage.h"
#include "slx/selection/MhegApplicationIsInterruptibleAfterServiceChangeMessage.h"
#include "slx/selection/MhegInterruptionStatusMessage.h"
#include "slx/selection/PrepareServiceMessage.h"
#include "slx/selection/SelectComponentsMessage.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/ServiceStatusMessage.h"
#include "slx/selection/ServiceStatusPublication.h"

#include <gtest/gtest.h>

namespace {

// Builds selection records, the messages that carry them and status publications, then reads them
// back; no queue, thread or supervisor takes part. The parameter tests fill one group of fields at
// a time and let expectDefaultsBesides show that the other groups kept their defaults. The
// publication tests pass a status and a context to one static function, first row by row over a
// table, then with contexts that change the answer. CallerData is the opaque object a caller
// attaches, compared by address.
class CallerData : public AnyOpaqueDeletableData {
public:
    int identity() const override { return 42; }
};

// A false flag means that the group must still be at its defaults. True only skips the group, so
// the calling test has to check those values itself, as the mheg case does when it looks for 77.
void expectDefaultsBesides(const ServiceSelectionParameters& p, bool components, bool mheg, bool ca, bool direct) {
    if (!components) {
        EXPECT_FALSE(p.componentsGiven());
        EXPECT_TRUE(p.components().empty());
    }
    if (!mheg) {
        EXPECT_FALSE(p.mhegParametersGiven());
        EXPECT_EQ(0u, p.mhegParameters().tuneQuietly);
        EXPECT_EQ(0u, p.mhegParameters().tuneNonDestructively);
        EXPECT_EQ(0u, p.mhegParameters().carouselSelectionMode);
        EXPECT_EQ(0u, p.mhegParameters().carouselSelectionId);
    }
    if (!ca) {
        EXPECT_FALSE(p.caDirected());
        EXPECT_EQ(CAServiceSelectionParams::NONE, p.caParameters().getTuneType());
    }
    if (!direct) {
        EXPECT_FALSE(p.directAddress());
        EXPECT_FALSE(p.suppress());
        EXPECT_FALSE(p.address().isValid());
        EXPECT_TRUE(p.name().isEmpty());
        EXPECT_EQ(0, p.serviceId());
        EXPECT_EQ(0, p.originalNetworkId());
        EXPECT_EQ(0, p.transportStreamId());
        EXPECT_EQ(0, p.networkId());
    }
}

// Each constructor is checked for the fields it takes and then for leaks into the other groups.
// Filling a group also raises its flag, such as caDirected, which tells given values from
// defaults.
TEST(ServiceSelectionParameters, EachConstructorTakesOnlyItsFields) {
    CallerData data;
    ServiceSelectionParameters plain(0x10001234, &data);
    EXPECT_EQ(0x10001234, plain.serviceHandle());
    EXPECT_EQ(&data, plain.callerData());
    expectDefaultsBesides(plain, false, false, false, false);

    // Filled by position: 77 is the fourth word and has to come back as carouselSelectionId.
    DIRU_ServiceSelectionParameters words = {1, 1, 3, 77};
    ServiceSelectionParameters mheg(5, words, nullptr);
    EXPECT_TRUE(mheg.mhegParametersGiven());
    EXPECT_EQ(77u, mheg.mhegParameters().carouselSelectionId);
    EXPECT_EQ(nullptr, mheg.callerData());
    expectDefaultsBesides(mheg, false, true, false, false);

    ServiceSelectionParameters ca(5, CAServiceSelectionParams(CAServiceSelectionParams::TUNE_ONLY), nullptr);
    EXPECT_TRUE(ca.caDirected());
    EXPECT_EQ(CAServiceSelectionParams::TUNE_ONLY, ca.caParameters().getTuneType());
    expectDefaultsBesides(ca, false, false, true, false);

    ArrayOfServiceComponent components;
    components.push_back(ServiceComponent(0, ServiceComponent::AUDIO, 3, 8192, 0, LanguageCode("eng")));
    ServiceSelectionParameters withComponents(5, true, components, nullptr);
    EXPECT_TRUE(withComponents.componentsGiven());
    ASSERT_EQ(1u, withComponents.components().size());
    EXPECT_EQ(3u, withComponents.components()[0].componentTag);
    expectDefaultsBesides(withComponents, true, false, false, false);

    // The control API's IP stream request.
    TransportStreamAddress ip(quolt::String("239.1.1.1"), 1234);
    // The stream is named by its address, so the handle is -1 and the ids are 0. Zero is also the
    // default id, so here the address, the name and the directAddress flag show that the group was
    // filled.
    ServiceSelectionParameters direct(-1, ip, UString("internet_channel"), 0, 0, 0, 0, false, nullptr);
    EXPECT_TRUE(direct.directAddress());
    EXPECT_EQ(-1, direct.serviceHandle());
    EXPECT_STREQ("internet_channel", direct.name().charArray());
    EXPECT_TRUE(direct.address() == ip);
    EXPECT_FALSE(direct.suppress());
    EXPECT_EQ(0, direct.serviceId());
    expectDefaultsBesides(direct, false, false, false, true);

    // Four different ids, so that two of them exchanged on the way to their fields would fail.
    // suppress is true here and false above, so a fixed value would fail too.
    ServiceSelectionParameters ids(2147483647, ip, UString("x"), 1, 2, 3, 4, true, nullptr);
    EXPECT_EQ(1, ids.serviceId());
    EXPECT_EQ(2, ids.originalNetworkId());
    EXPECT_EQ(3, ids.transportStreamId());
    EXPECT_EQ(4, ids.networkId());
    EXPECT_TRUE(ids.suppress());
}

// The caller data is held by pointer: the original, its copy and the message made from it all give
// back the same address. It lives on this test's stack, so none of the three may delete it.
TEST(ServiceSelectionParameters, CopiesShareTheCallerData) {
    CallerData data;
    ArrayOfServiceComponent components;
    components.push_back(ServiceComponent());
    ServiceSelectionParameters original(7, true, components, &data);
    ServiceSelectionParameters copy = original;
    EXPECT_EQ(&data, copy.callerData());
    EXPECT_EQ(1u, copy.components().size());
    ActivateServiceMessage message(original, true, 1, DECODER_SET_NONE);
    EXPECT_EQ(4, message.type());
    EXPECT_EQ(&data, message.selectionParameters().callerData());
    EXPECT_TRUE(message.forceActivation());
    EXPECT_EQ(1, message.tuner());
    EXPECT_EQ(DECODER_SET_NONE, message.decoderSet());
}

// The type numbers are written as literals, not taken from the classes, so that renumbering a
// message fails here.
TEST(SelectionMessages, TypesAndFields) {
    PrepareServiceMessage prepare(0x10001234, 1);
    EXPECT_EQ(5, prepare.type());
    EXPECT_EQ(0x10001234, prepare.serviceHandle());
    EXPECT_EQ(1, prepare.tuner());

    ArrayOfServiceComponent select, drop;
    drop.push_back(ServiceComponent(0, ServiceComponent::SUBTITLE, 511, 8192, 0, LanguageCode()));
    SelectComponentsMessage components(ComponentSelectionParameters(nullptr, 9, select, drop));
    EXPECT_EQ(6, components.type());
    EXPECT_EQ(9, components.selectionParameters().serviceHandle());
    EXPECT_EQ(1u, components.selectionParameters().componentsToDrop().size());

    DeselectServiceMessage deselect(ServiceDeselectionParameters(nullptr, true, true, false), 0);
    EXPECT_EQ(14, deselect.type());
    EXPECT_TRUE(deselect.deselectionParameters().hideVideo());
    EXPECT_TRUE(deselect.deselectionParameters().directAddress());
    EXPECT_FALSE(deselect.deselectionParameters().leaveRunning());

    EXPECT_EQ(30, MhegApplicationIsInterruptibleAfterServiceChangeMessage(true).type());
    EXPECT_TRUE(MhegApplicationIsInterruptibleAfterServiceChangeMessage(true).isInterruptible());
    EXPECT_EQ(32, MhegInterruptionStatusMessage(false).type());
    EXPECT_FALSE(MhegInterruptionStatusMessage(false).isInterruptible());
}

// The two handles differ, as they do when a replacement is shown for the service asked for, so a
// message that stored one of them twice would fail.
TEST(ServiceStatusMessage, KeepsLogicalAndActualApart) {
    ServiceStatusMessage m(0x10000010, 0x10010020, 1, DECODER_SET_MAIN, AnyServiceStatusObserver::RUNNING);
    EXPECT_EQ(10, m.type());
    EXPECT_EQ(0x10000010, m.serviceHandle());
    EXPECT_EQ(0x10010020, m.actualServiceHandle());
    EXPECT_EQ(1, m.tunerDeviceId());
    EXPECT_EQ(DECODER_SET_MAIN, m.decoderSet());
    EXPECT_EQ(AnyServiceStatusObserver::RUNNING, m.status());
}

// The status table row by row, in a plain context (no newer activation queued, not a quiet tune,
// the control task's own service, the actual service decryptable).
TEST(ServiceStatusPublication, EveryRow) {
    typedef AnyServiceStatusObserver S;
    typedef ServiceStatusPublication P;
    // Marks a row that publishes nothing; 0 could not serve, because it is what RUNNING publishes.
    const int NONE = -1;
    // The status is an int so that the table can also hold bare numbers, here 0 and 15, for which
    // nothing may be published.
    struct Row {
        int status;
        int published;
        P::Video video;
    } rows[] = {
        {0, NONE, P::VIDEO_UNCHANGED},
        {S::SELECTION_STARTED, 7, P::VIDEO_UNCHANGED},
        {S::PREVIOUS_SELECTION_ABANDONED, NONE, P::VIDEO_UNCHANGED},
        {S::RUNNING, 0, P::VIDEO_SHOW},
        {S::PMT_MISSING, 4, P::VIDEO_UNCHANGED},
        {S::DESELECTED, 3, P::VIDEO_UNCHANGED},
        {S::COMPONENTS_CHANGED, 12, P::VIDEO_UNCHANGED},
        {S::CANNOT_DESCRAMBLE, 1, P::VIDEO_SHOW},
        {S::TUNER_NOT_LOCKED, 5, P::VIDEO_UNCHANGED},
        {S::NOTHING_PLAYABLE, 5, P::VIDEO_UNCHANGED},
        {S::SERVICE_UNKNOWN, 5, P::VIDEO_UNCHANGED},
        {S::CONTENT_PROTECTION_LEVEL_KNOWN, 10, P::VIDEO_UNCHANGED},
        {S::RELATED_CONTENT_AVAILABLE, 11, P::VIDEO_UNCHANGED},
        {S::SERVICE_NAMES_UPDATED, 13, P::VIDEO_UNCHANGED},
        {S::CI_PLUS_PROTECTION_UPDATED, 14, P::VIDEO_UNCHANGED},
        {15, NONE, P::VIDEO_UNCHANGED},
    };
    // In order: a newer activation is queued, the tune is quiet, the status is for the service
    // last asked for, the actual service can be decrypted.
    const P::Context plain = {false, false, true, true};
    for (const Row& row : rows) {
        P p = P::of(static_cast<S::Status>(row.status), plain);
        EXPECT_EQ(row.published != NONE, p.publish) << row.status;
        if (p.publish) {
            EXPECT_EQ(row.published, static_cast<int>(p.status)) << row.status;
        }
        EXPECT_EQ(row.video, p.video) << row.status;
        // A newer activation still queued silences every status.
        P queued = P::of(static_cast<S::Status>(row.status), P::Context{true, false, true, true});
        // RUNNING shows the difference: in the plain context it publishes 0 and shows the video,
        // while with the first flag set it publishes nothing and leaves the video as it is.
        EXPECT_FALSE(queued.publish) << row.status;
        EXPECT_EQ(P::VIDEO_UNCHANGED, queued.video) << row.status;
    }
}

// Each case turns one flag of the plain context, apart from the last, which turns three.
TEST(ServiceStatusPublication, RowsThatDependOnTheirContext) {
    typedef AnyServiceStatusObserver S;
    typedef ServiceStatusPublication P;
    // Running during a quiet tune: video shown, nothing published.
    P quiet = P::of(S::RUNNING, P::Context{false, true, true, true});
    EXPECT_FALSE(quiet.publish);
    EXPECT_EQ(P::VIDEO_SHOW, quiet.video);
    // Deselected: only for the service last asked for on the tuner.
    EXPECT_FALSE(P::of(S::DESELECTED, P::Context{false, false, false, true}).publish);
    // Cannot descramble: 2 with the video hidden when the actual service cannot be decrypted.
    P scrambled = P::of(S::CANNOT_DESCRAMBLE, P::Context{false, false, true, false});
    EXPECT_TRUE(scrambled.publish);
    EXPECT_EQ(IVRA_SERVICE_SCRAMBLED_CANNOT_DESCRAMBLE, scrambled.status);
    EXPECT_EQ(P::VIDEO_HIDE, scrambled.video);
    // The other statuses do not look at the context.
    P failed = P::of(S::TUNER_NOT_LOCKED, P::Context{false, true, false, false});
    // Still published as in the table, though three flags are turned. The first flag stays false
    // because a queued activation would silence this status too.
    EXPECT_TRUE(failed.publish);
    EXPECT_EQ(IVRA_SERVICE_FAILED, failed.status);
}

}  // namespace
