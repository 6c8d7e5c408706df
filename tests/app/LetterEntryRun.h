// The application screen with multi-tap letters for the entry boxes of the name dialogs, on a held
// timer clock: the entry's cursor timer (1 s after a letter) never fires, so that a letter ends
// only by the keys (on a loaded machine the timer could end a letter between two presses of the
// same key that a test means as one letter).
#ifndef TESTS_APP_LETTERENTRYRUN_H
#define TESTS_APP_LETTERENTRYRUN_H

#include "svg_widgets_src/BasicTextEditHelper.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/HeldTimerClock.h"

namespace appscreen {

struct LetterEntryRun {
    HeldTimerClock timers;
    AppScreenRun run;
    BasicTextEditHelper letters{false, true};
    SVGContext context{&run.layouts, &run.renderer, run.palette.get(), &run.images, run.fonts.get(), &letters};
};

}  // namespace appscreen

#endif
