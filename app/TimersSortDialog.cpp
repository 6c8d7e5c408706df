/*
 * Supplies the shared sort dialog base with the four order texts and a tracer of its own.
 */
#include "app/TimersSortDialog.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/timerssortdialog", false);

}  // namespace

const int TimersSortDialog::kOrderStrings[4] = {559, 286, 172, 433};

TimersSortDialog::TimersSortDialog(UIFramework& framework, SVGContext& context) : PlayListSortDialog(framework, context, kOrderStrings, 4, s_tracer) {}
