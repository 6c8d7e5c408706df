// TimersSortDialog: the timers list's "Sort by..." pop-up (layout 96 "DialogPopUpSelection.svg"):
// "Name", "Name, reversed", "Start time", "Start time, reversed" (TimersSortType 0 to 3), the first
// selected whatever order the list has. OK ends with the chosen order; menu, exit, previous and
// back with -1; power with -1, the key going to the head of the UI queue. UI thread only.
#ifndef APP_TIMERSSORTDIALOG_H
#define APP_TIMERSSORTDIALOG_H

#include "app/PlayListSortDialog.h"

// The orders of the timers list.
enum TimersSortType : int { TIMERS_SORT_NAME = 0, TIMERS_SORT_NAME_REVERSED = 1, TIMERS_SORT_START_TIME = 2, TIMERS_SORT_START_TIME_REVERSED = 3 };

class TimersSortDialog : public PlayListSortDialog {
public:
    TimersSortDialog(UIFramework& framework, SVGContext& context);
    // The text ids of the four orders, by order.
    static const int kOrderStrings[4];
};

#endif
