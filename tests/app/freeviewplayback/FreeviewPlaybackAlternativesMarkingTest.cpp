// The record key on the alternatives list: at most one broadcast marked per conflicting booking;
// marking flips the booking's kept flag and sets its replaced flag, unmarking restores both, and a
// mark that moves from one broadcast to another leaves the booking's flags as they were.
#include "app/freeviewplayback/FreeviewPlaybackAlternativesDialog.h"
#include "slx/guide/IVRAReminder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FreeviewPlayback::ArrayOfAlternativesListItemDataPtr;
using FreeviewPlayback::markAlternative;

// Two conflicting bookings (reminders 100 and 101); alternatives 0 and 1 of the first, 2 of the
// second.
struct Lists {
    Lists() {
        for (int id : {100, 101}) {
            ConflictListItem item;
            item.reminder.reset(new IVRAReminder);
            item.reminder->m_reminderId = id;
            conflicts.push_back(std::move(item));
        }
        for (int n = 0; n < 3; ++n) {
            std::unique_ptr<FreeviewPlayback::AlternativesListItemData> a(new FreeviewPlayback::AlternativesListItemData);
            a->id = n;
            a->reminder = conflicts[n < 2 ? 0 : 1].reminder.get();
            alternatives.push_back(std::move(a));
        }
    }
    // "marks, kept and replaced": "110 k-r+ k+r-" for alternatives 0 and 1 marked, the first
    // booking replaced, the second kept.
    std::string state() const {
        std::string s;
        for (const auto& a : alternatives) s += a->marked ? "1" : "0";
        for (const ConflictListItem& c : conflicts) s += std::string(" k") + (c.record ? "+" : "-") + "r" + (c.useAlternative ? "+" : "-");
        return s;
    }
    ArrayOfConflictListItem conflicts;
    ArrayOfAlternativesListItemDataPtr alternatives;
};

TEST(FreeviewPlaybackAlternativesMarking, RecordKeyTable) {
    const struct {
        const char* what;
        std::vector<size_t> presses;
        const char* expected;
    } cases[] = {
        {"nothing pressed", {}, "000 k+r- k+r-"},
        {"a mark replaces its booking", {0}, "100 k-r+ k+r-"},
        {"marked again: back as it was", {0, 0}, "000 k+r- k+r-"},
        {"the mark moves, the booking's flags stay", {0, 1}, "010 k-r+ k+r-"},
        {"moved, then unmarked: the booking kept again", {0, 1, 1}, "000 k+r- k+r-"},
        {"both bookings replaced", {0, 2}, "101 k-r+ k-r+"},
        {"an empty row", {7}, "000 k+r- k+r-"},
    };
    for (const auto& c : cases) {
        Lists lists;
        for (size_t press : c.presses) markAlternative(press, lists.alternatives, lists.conflicts);
        EXPECT_EQ(c.expected, lists.state()) << c.what;
    }
    // An alternative whose booking the conflict list no longer holds changes nothing.
    Lists lists;
    IVRAReminder gone;
    gone.m_reminderId = 102;
    lists.alternatives[2]->reminder = &gone;
    EXPECT_FALSE(markAlternative(2, lists.alternatives, lists.conflicts));
    EXPECT_EQ("000 k+r- k+r-", lists.state());
}

}  // namespace
