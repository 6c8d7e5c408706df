// The engine's bookmark tree: items added, changed and removed, kept in DAVED_HOME/bookmarks.ini
// and read back from it; a broken line of the file is dropped, not the tree.
#include "platform/browser/engine/DavedEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> titlesOf(BookmarkItem* folder) {
    std::vector<std::string> titles;
    BookmarkItem* item = nullptr;
    int status = op_bookmark_get_first_child(folder, &item);
    while (status == 0 && item) {
        GOGI_BookmarkData data = {};
        EXPECT_EQ(0, op_bookmark_get_data(item, &data));
        titles.push_back(data.title ? data.title : "(null)");
        status = op_bookmark_get_next(item, &item);
    }
    EXPECT_EQ(1, status);
    return titles;
}

struct BookmarkHome {
    std::string dir;
    BookmarkHome() {
        dir = std::string(std::getenv("QUOLT_ROOT")) + "/bookmark-home";
        std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
        setenv("DAVED_HOME", dir.c_str(), 1);
        op_bookmark_init(nullptr);
    }
    std::string file() const { return dir + "/bookmarks.ini"; }
};

}  // namespace

TEST(DavedBookmarks, aTreeIsKeptInItsFileAndReadBack) {
    BookmarkHome home;
    BookmarkItem* root = nullptr;
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
    // A fresh tree holds the speed dial's folder alone.
    EXPECT_EQ(std::vector<std::string>{"Speed dial"}, titlesOf(root));
    BookmarkItem* dial = nullptr;
    ASSERT_EQ(0, op_bookmark_get_first_child(root, &dial));
    GOGI_BookmarkData fresh = {};
    ASSERT_EQ(0, op_bookmark_get_data(dial, &fresh));
    EXPECT_EQ(GOGI_BOOKMARK_SPEEDDIAL_FOLDER, fresh.kind);
    GOGI_BookmarkData page = {"http://127.0.0.1/a\tb", "Tab\tand\nline \\ end", nullptr, 0, 0, "123.png", GOGI_BOOKMARK_PAGE};
    BookmarkItem* a = nullptr;
    ASSERT_EQ(0, op_bookmark_add(&page, dial, &a));
    page.title = "second";
    page.thumbnail = nullptr;
    BookmarkItem* b = nullptr;
    ASSERT_EQ(0, op_bookmark_add(&page, dial, &b));
    GOGI_BookmarkData top = {"http://127.0.0.1/top", "top", nullptr, 0, 0, nullptr, GOGI_BOOKMARK_PAGE};
    BookmarkItem* topItem = nullptr;
    ASSERT_EQ(0, op_bookmark_add(&top, nullptr, &topItem));  // no parent: the root
    // A page is no folder.
    BookmarkItem* refused = nullptr;
    EXPECT_EQ(-1, op_bookmark_add(&top, topItem, &refused));
    EXPECT_EQ(nullptr, refused);
    // The record read back may be changed and written back with its own texts.
    GOGI_BookmarkData read = {};
    ASSERT_EQ(0, op_bookmark_get_data(b, &read));
    read.url = read.url;
    read.thumbnail = "predefined/x.png";
    ASSERT_EQ(0, op_bookmark_set_data(b, &read));

    // Read again from the file.
    op_bookmark_init(nullptr);
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
    EXPECT_EQ((std::vector<std::string>{"Speed dial", "top"}), titlesOf(root));
    ASSERT_EQ(0, op_bookmark_get_first_child(root, &dial));
    GOGI_BookmarkData data = {};
    ASSERT_EQ(0, op_bookmark_get_data(dial, &data));
    EXPECT_EQ(GOGI_BOOKMARK_SPEEDDIAL_FOLDER, data.kind);
    EXPECT_EQ(nullptr, data.url);
    EXPECT_EQ((std::vector<std::string>{"Tab\tand\nline \\ end", "second"}), titlesOf(dial));
    ASSERT_EQ(0, op_bookmark_get_first_child(dial, &a));
    ASSERT_EQ(0, op_bookmark_get_data(a, &data));
    EXPECT_STREQ("http://127.0.0.1/a\tb", data.url);
    EXPECT_STREQ("123.png", data.thumbnail);
    ASSERT_EQ(0, op_bookmark_get_next(a, &b));
    ASSERT_EQ(0, op_bookmark_get_data(b, &data));
    EXPECT_STREQ("predefined/x.png", data.thumbnail);

    // Removing a folder removes its children; the root cannot go.
    EXPECT_EQ(-1, op_bookmark_remove(root));
    ASSERT_EQ(0, op_bookmark_remove(dial));
    op_bookmark_init(nullptr);
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
    EXPECT_EQ((std::vector<std::string>{"top"}), titlesOf(root));
}

TEST(DavedBookmarks, aBrokenLineOfTheFileIsDroppedAndAnOrphanHangsOnTheRoot) {
    BookmarkHome home;
    std::ofstream(home.file()) << "# bookmarks\n"
                               << "1\t0\t0\t0\t0\t\\N\tfolder\t\\N\t\\N\n"
                               << "this line is broken\n"
                               << "2\t1\t1\t0\t0\thttp://a/\tinside\t\\N\t\\N\n"
                               << "2\t1\t1\t0\t0\thttp://dup/\tsame id\t\\N\t\\N\n"
                               << "3\t99\t1\t0\t0\thttp://b/\torphan\t\\N\t\\N\n"
                               << "4\t0\t1\t0\t0\ttoo few\n";
    op_bookmark_init(nullptr);
    BookmarkItem* root = nullptr;
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
    EXPECT_EQ((std::vector<std::string>{"folder", "orphan"}), titlesOf(root));
    BookmarkItem* folder = nullptr;
    ASSERT_EQ(0, op_bookmark_get_first_child(root, &folder));
    EXPECT_EQ((std::vector<std::string>{"inside"}), titlesOf(folder));
    // A handle that is no item is refused.
    BookmarkItem* none = nullptr;
    EXPECT_EQ(-3, op_bookmark_get_first_child(reinterpret_cast<BookmarkItem*>(&none), &none));
}
