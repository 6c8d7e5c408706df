/*
 * Decides, for one reported status, whether the control task publishes it, under which API status,
 * and what happens to the video. A table gives the plain mapping first, and a switch then
 * overrides the statuses whose outcome depends on the context. The result is built from the two
 * arguments alone, so calls do not affect one another.
 */
#include "slx/selection/ServiceStatusPublication.h"

namespace {

// One row per supervisor status: the API status published for it, -1 for none.
struct Row {
    // The search key; the search stops at the first row that matches.
    AnyServiceStatusObserver::Status status;
    // An int, so that -1 fits beside the enum's values; of() casts it back only when it is 0 or
    // more.
    int published;
};

// A status without a row stays unpublished, because of() starts with publish false.
const Row ROWS[] = {
    {AnyServiceStatusObserver::SELECTION_STARTED, IVRA_SERVICE_SELECTION_STARTED},
    {AnyServiceStatusObserver::PREVIOUS_SELECTION_ABANDONED, -1},
    {AnyServiceStatusObserver::RUNNING, IVRA_SERVICE_STARTED},
    {AnyServiceStatusObserver::PMT_MISSING, IVRA_SERVICE_PMT_TIMEOUT},
    {AnyServiceStatusObserver::DESELECTED, IVRA_SERVICE_STOPPED},
    {AnyServiceStatusObserver::COMPONENTS_CHANGED, IVRA_SERVICE_COMPONENTS_CHANGED},
    {AnyServiceStatusObserver::CANNOT_DESCRAMBLE, IVRA_SERVICE_SCRAMBLED_CANNOT_DESCRAMBLE},
    {AnyServiceStatusObserver::TUNER_NOT_LOCKED, IVRA_SERVICE_FAILED},
    {AnyServiceStatusObserver::NOTHING_PLAYABLE, IVRA_SERVICE_FAILED},
    {AnyServiceStatusObserver::SERVICE_UNKNOWN, IVRA_SERVICE_FAILED},
    {AnyServiceStatusObserver::CONTENT_PROTECTION_LEVEL_KNOWN, IVRA_SERVICE_CONTENT_PROTECTION_LEVEL},
    {AnyServiceStatusObserver::RELATED_CONTENT_AVAILABLE, IVRA_SERVICE_RELATED_CONTENT},
    {AnyServiceStatusObserver::SERVICE_NAMES_UPDATED, IVRA_SERVICE_NAMES_UPDATED},
    {AnyServiceStatusObserver::CI_PLUS_PROTECTION_UPDATED, IVRA_SERVICE_CI_PLUS_PROTECTION_CHANGED},
};

}  // namespace

ServiceStatusPublication ServiceStatusPublication::of(AnyServiceStatusObserver::Status status, const Context& context) {
    ServiceStatusPublication out = {false, IVRA_SERVICE_FAILED, VIDEO_UNCHANGED};
    // Leaves before the switch too, so a RUNNING report for a selection about to be replaced does
    // not show the video either.
    if (context.newerActivationQueued) return out;
    for (const Row& row : ROWS) {
        if (row.status != status) continue;
        out.publish = row.published >= 0;
        if (out.publish) out.status = static_cast<IVRAServiceStatus>(row.published);
        break;
    }
    // Runs after the table and may overrule it: RUNNING in a quiet tune gets publish true from its
    // row and false here, yet still shows the video.
    switch (status) {
        case AnyServiceStatusObserver::RUNNING:
            out.video = VIDEO_SHOW;
            out.publish = !context.quietTune;
            break;
        case AnyServiceStatusObserver::DESELECTED:
            out.publish = context.ownServiceHandle;
            break;
        case AnyServiceStatusObserver::CANNOT_DESCRAMBLE:
            out.status = context.canDecryptActual ? IVRA_SERVICE_SCRAMBLED_DESCRAMBLING : IVRA_SERVICE_SCRAMBLED_CANNOT_DESCRAMBLE;
            out.video = context.canDecryptActual ? VIDEO_SHOW : VIDEO_HIDE;
            break;
        default:
            break;
    }
    return out;
}
