// The engine's bookmark tree: items added, changed and removed, kept in DAVED_HOME/bookmarks.ini
// and read back from it; a broken line of the file is dropped, not the tree.
#include "platform/browser/engine/DavedEngine.h"
#include "tests/platform/browser/EngineThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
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

namespace {
std::string contentsOf(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// A file the tree did not take whole is not lost to the next save: it is kept aside first, or,
// where it cannot be moved, nothing is saved over it.
TEST(DavedBookmarks, aFileThatDidNotReadWholeIsKeptAsideBeforeTheNextSave) {
    const std::string good = "1\t0\t1\t0\t0\thttp://a/\tkept\t\\N\t\\N\n";
    const std::string corrupt = "# bookmarks\n" + good + "\x01\x02 not a bookmark line\n";
    GOGI_BookmarkData page = {"http://127.0.0.1/new", "new", nullptr, 0, 0, nullptr, GOGI_BOOKMARK_PAGE};
    {
        // Broken lines: the tree takes what reads, the whole file waits aside.
        BookmarkHome home;
        std::ofstream(home.file()) << corrupt;
        op_bookmark_init(nullptr);
        BookmarkItem* root = nullptr;
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
        EXPECT_EQ((std::vector<std::string>{"kept"}), titlesOf(root));
        BookmarkItem* made = nullptr;
        ASSERT_EQ(0, op_bookmark_add(&page, root, &made));
        EXPECT_EQ(corrupt, contentsOf(home.file() + ".broken"));
        // A second broken file does not replace the first one kept.
        std::ofstream(home.file()) << "garbage\n";
        op_bookmark_init(nullptr);
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
        EXPECT_EQ((std::vector<std::string>{}), titlesOf(root));
        ASSERT_EQ(0, op_bookmark_add(&page, root, &made));
        EXPECT_EQ(corrupt, contentsOf(home.file() + ".broken"));
        EXPECT_EQ("garbage\n", contentsOf(home.file() + ".broken.2"));
        // The saved tree reads whole: the next save keeps nothing more.
        op_bookmark_init(nullptr);
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
        EXPECT_EQ((std::vector<std::string>{"new"}), titlesOf(root));
        ASSERT_EQ(0, op_bookmark_add(&page, root, &made));
        struct stat seen;
        EXPECT_NE(0, stat((home.file() + ".broken.3").c_str(), &seen));
    }
    {
        // A bookmarks.ini that is no readable file loads empty; it is moved aside, not lost.
        BookmarkHome home;
        ASSERT_EQ(0, mkdir(home.file().c_str(), 0755));
        std::ofstream(home.file() + "/inside") << good;
        op_bookmark_init(nullptr);
        BookmarkItem* root = nullptr;
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
        EXPECT_EQ((std::vector<std::string>{}), titlesOf(root));
        BookmarkItem* made = nullptr;
        ASSERT_EQ(0, op_bookmark_add(&page, root, &made));
        EXPECT_EQ(good, contentsOf(home.file() + ".broken/inside"));
        EXPECT_NE(std::string::npos, contentsOf(home.file()).find("http://127.0.0.1/new"));
    }
    // Lines that all read but whose items the tree could not put in their folders (a parent
    // unknown, or a page): the file keeps the folders the save would lose.
    for (const std::string& rehung : {std::string("# bookmarks\n3\t99\t1\t0\t0\thttp://b/\torphan\t\\N\t\\N\n"),
                                      "# bookmarks\n" + good + "2\t1\t1\t0\t0\thttp://c/\tunder a page\t\\N\t\\N\n"}) {
        BookmarkHome home;
        std::ofstream(home.file()) << rehung;
        BookmarkItem* root = nullptr;
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
        ASSERT_EQ(0, op_bookmark_add(&page, root, nullptr));
        EXPECT_EQ(rehung, contentsOf(home.file() + ".broken"));
    }
    {
        // Where it cannot be moved aside (every name taken), the save is refused and the file stays.
        BookmarkHome home;
        std::ofstream(home.file()) << corrupt;
        std::ofstream(home.file() + ".broken") << "x";
        for (int n = 2; n <= 99; ++n) std::ofstream(home.file() + ".broken." + std::to_string(n)) << "x";
        op_bookmark_init(nullptr);
        BookmarkItem* root = nullptr;
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
        BookmarkItem* made = nullptr;
        EXPECT_EQ(-1, op_bookmark_add(&page, root, &made));
        EXPECT_EQ(corrupt, contentsOf(home.file()));
    }
}

// A bookmarks.ini that is a pipe is no file to read: the tree loads empty at once (opening it
// would wait for a writer that never comes) and the save moves it aside.
TEST(DavedBookmarks, aPipeInPlaceOfTheFileLoadsEmptyWithoutWaiting) {
    BookmarkHome home;
    ASSERT_EQ(0, mkfifo(home.file().c_str(), 0600));
    BookmarkItem* root = nullptr;
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
    EXPECT_EQ((std::vector<std::string>{}), titlesOf(root));
    GOGI_BookmarkData page = {"http://127.0.0.1/new", "new", nullptr, 0, 0, nullptr, GOGI_BOOKMARK_PAGE};
    ASSERT_EQ(0, op_bookmark_add(&page, root, nullptr));
    struct stat seen;
    ASSERT_EQ(0, lstat((home.file() + ".broken").c_str(), &seen));
    EXPECT_TRUE(S_ISFIFO(seen.st_mode));
    EXPECT_NE(std::string::npos, contentsOf(home.file()).find("http://127.0.0.1/new"));
}

namespace {
int ignoreEvents(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT, GOGI_EventData*) { return -3; }
}  // namespace

// Clearing all of the browser's data takes the bookmark files kept aside too: they hold bookmarks.
TEST(DavedBookmarks, clearingAllDataAlsoDeletesTheFilesKeptAside) {
    BookmarkHome home;
    std::ofstream(home.file()) << "garbage\n";
    std::ofstream(home.file() + ".broken.2") << "older garbage\n";
    BookmarkItem* root = nullptr;
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root));
    GOGI_BookmarkData page = {"http://127.0.0.1/new", "new", nullptr, 0, 0, nullptr, GOGI_BOOKMARK_PAGE};
    ASSERT_EQ(0, op_bookmark_add(&page, root, nullptr));
    ASSERT_EQ("garbage\n", contentsOf(home.file() + ".broken"));
    std::ofstream(home.dir + "/bookmarks.ini.other") << "not ours\n";
    onOneThread([&] {
        GOGI_Daved* engine = nullptr;
        ASSERT_EQ(0, gogi_init(nullptr));
        ASSERT_EQ(0, op_create_daved(&engine, ignoreEvents, nullptr, nullptr));
        EXPECT_EQ(0, op_clear_private_data(engine, -1));
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
    });
    struct stat seen;
    for (const char* gone : {"", ".broken", ".broken.2"})
        EXPECT_NE(0, stat((home.file() + gone).c_str(), &seen)) << gone;
    EXPECT_EQ("not ours\n", contentsOf(home.dir + "/bookmarks.ini.other"));
}
