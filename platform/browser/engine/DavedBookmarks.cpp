// The engine's bookmark tree, kept in DAVED_HOME/bookmarks.ini: a line per item, in the order of
// the children of each folder, fields separated by tabs:
//   <id> <parent id> <kind> <created> <visited> <url> <title> <description> <thumbnail>
// ("\t", "\n" and "\\" escaped with a backslash, "\N" for no text; the root folder is id 0 and is
// not written). A file is replaced through a temporary file and a rename; a line that does not
// read is dropped, and an item whose parent is unknown hangs on the root. A file that could not be
// read whole (no access, a read error, broken lines, items out of their folders) is kept aside as bookmarks.ini.broken[.N]
// before the first save replaces it; where it cannot be kept, nothing is saved over it.
#include "platform/browser/engine/DavedEngine.h"

#include "utilities/QuoltTracer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

struct BookmarkItem {
    long id = 0;
    BookmarkItem* parent = nullptr;
    int kind = GOGI_BOOKMARK_FOLDER;
    long created = 0;
    long visited = 0;
    bool hasUrl = false, hasTitle = false, hasDescription = false, hasThumbnail = false;
    std::string url, title, description, thumbnail;
    std::vector<BookmarkItem*> children;
};

namespace {

QuoltTracer s_tracer("platform/browser/bookmarks", false);

struct Tree {
    std::mutex lock;
    std::string path;  // the file the tree was read from ("" none yet)
    bool loaded = false;
    bool partial = false;  // the file held more than the tree took from it: kept before a save
    BookmarkItem root;
    std::vector<std::unique_ptr<BookmarkItem>> items;
    long nextId = 1;
};
Tree& tree() {
    static Tree* t = new Tree;
    return *t;
}

std::string filePath() {
    const char* home = std::getenv("DAVED_HOME");
    return home && *home ? std::string(home) + "/bookmarks.ini" : std::string();
}

std::string escaped(bool has, const std::string& text) {
    if (!has) return "\\N";
    std::string out;
    for (char c : text) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

bool unescaped(const std::string& field, std::string& text) {
    if (field == "\\N") return false;
    text.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        char next = field[++i];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return true;
}

void clearTree(Tree& t) {
    t.items.clear();
    t.root.children.clear();
    t.nextId = 1;
}

void writeItem(std::ostream& out, const BookmarkItem& item) {
    out << item.id << '\t' << (item.parent ? item.parent->id : 0) << '\t' << item.kind << '\t' << item.created << '\t'
        << item.visited << '\t' << escaped(item.hasUrl, item.url) << '\t' << escaped(item.hasTitle, item.title) << '\t'
        << escaped(item.hasDescription, item.description) << '\t' << escaped(item.hasThumbnail, item.thumbnail) << '\n';
    for (const BookmarkItem* child : item.children) writeItem(out, *child);
}

const int kAsideNames = 99;  // bookmarks.ini.broken, then .broken.2 to .broken.99

std::string asideName(const std::string& path, int n) {
    return path + ".broken" + (n == 1 ? std::string() : "." + std::to_string(n));
}

// Moves a file the tree did not read whole out of the way of the save; false when it stays.
bool keepAside(Tree& t) {
    if (!t.partial) return true;
    struct stat seen;
    if (lstat(t.path.c_str(), &seen) != 0) {
        t.partial = false;  // gone meanwhile: nothing to keep
        return true;
    }
    for (int n = 1; n <= kAsideNames; ++n) {
        std::string aside = asideName(t.path, n);
        if (lstat(aside.c_str(), &seen) == 0) continue;
        if (std::rename(t.path.c_str(), aside.c_str()) != 0) break;
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s kept as %s\n", t.path.c_str(), aside.c_str()));
        t.partial = false;
        return true;
    }
    trace_output(&s_tracer, 1, 1, 0, trace_string("%s not read whole and not kept aside: not saved over\n", t.path.c_str()));
    return false;
}

bool save(Tree& t) {
    if (t.path.empty()) return true;  // no home: the tree lives in memory only
    if (!keepAside(t)) return false;
    std::string temporary = t.path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        out << "# bookmarks\n";
        for (const BookmarkItem* child : t.root.children) writeItem(out, *child);
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), t.path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void load(Tree& t) {
    std::string path = filePath();
    if (t.loaded && path == t.path) return;
    clearTree(t);
    t.path = path;
    t.loaded = true;
    t.partial = false;
    // A fresh store (no file yet, or none kept) holds the speed dial's folder, which the browser
    // fills with its slots.
    struct stat seen;
    if (path.empty() || stat(path.c_str(), &seen) != 0) {
        std::unique_ptr<BookmarkItem> dial(new BookmarkItem);
        dial->id = t.nextId++;
        dial->kind = GOGI_BOOKMARK_SPEEDDIAL_FOLDER;
        dial->hasTitle = true;
        dial->title = "Speed dial";
        dial->parent = &t.root;
        t.root.children.push_back(dial.get());
        t.items.push_back(std::move(dial));
        return;
    }
    // Only a plain file is opened: a pipe in its place would hold the open until a writer came.
    std::ifstream in;
    if (S_ISREG(seen.st_mode)) in.open(path);
    if (!in.is_open() || !in) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s cannot be read\n", path.c_str()));
        t.partial = true;
        return;
    }
    std::map<long, BookmarkItem*> byId;
    byId[0] = &t.root;
    std::string line;
    int dropped = 0, rehung = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        char* end = nullptr;
        long id = fields.size() == 9 ? std::strtol(fields[0].c_str(), &end, 10) : 0;
        if (fields.size() != 9 || id <= 0 || *end || byId.count(id)) {
            ++dropped;
            continue;
        }
        std::unique_ptr<BookmarkItem> item(new BookmarkItem);
        item->id = id;
        long parentId = std::strtol(fields[1].c_str(), nullptr, 10);
        item->kind = std::atoi(fields[2].c_str());
        item->created = std::strtol(fields[3].c_str(), nullptr, 10);
        item->visited = std::strtol(fields[4].c_str(), nullptr, 10);
        item->hasUrl = unescaped(fields[5], item->url);
        item->hasTitle = unescaped(fields[6], item->title);
        item->hasDescription = unescaped(fields[7], item->description);
        item->hasThumbnail = unescaped(fields[8], item->thumbnail);
        auto parent = byId.find(parentId);
        bool inPlace = parent != byId.end() && parent->second->kind != GOGI_BOOKMARK_PAGE;
        item->parent = inPlace ? parent->second : &t.root;
        if (!inPlace) ++rehung;
        item->parent->children.push_back(item.get());
        byId[id] = item.get();
        if (id >= t.nextId) t.nextId = id + 1;
        t.items.push_back(std::move(item));
    }
    if (in.bad()) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: read error\n", path.c_str()));
        t.partial = true;
    }
    if (dropped) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: %d lines dropped\n", path.c_str(), dropped));
        t.partial = true;
    }
    // The folders those items were in would be lost to the save.
    if (rehung) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: %d items hung on the root\n", path.c_str(), rehung));
        t.partial = true;
    }
}

bool known(Tree& t, const BookmarkItem* item) {
    if (item == &t.root) return true;
    for (const auto& owned : t.items)
        if (owned.get() == item) return true;
    return false;
}

void setTexts(BookmarkItem& item, const GOGI_BookmarkData& data) {
    item.hasUrl = data.url != nullptr;
    item.url = data.url ? data.url : "";
    item.hasTitle = data.title != nullptr;
    item.title = data.title ? data.title : "";
    item.hasDescription = data.description != nullptr;
    item.description = data.description ? data.description : "";
    item.hasThumbnail = data.thumbnail != nullptr;
    item.thumbnail = data.thumbnail ? data.thumbnail : "";
    item.kind = data.kind;
    item.created = data.created;
    item.visited = data.visited;
}

void forget(Tree& t, BookmarkItem* item) {
    for (BookmarkItem* child : std::vector<BookmarkItem*>(item->children)) forget(t, child);
    for (auto it = t.items.begin(); it != t.items.end(); ++it)
        if (it->get() == item) {
            t.items.erase(it);
            break;
        }
}

}  // namespace

namespace davedbookmarks {
// Starts the tree afresh (op_bookmark_init); with deleteFile (op_clear_private_data) the file and
// the files kept aside from it are deleted: they hold bookmarks too.
void reset(bool deleteFile) {
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    std::string path = filePath();
    if (deleteFile && !path.empty()) {
        std::remove(path.c_str());
        for (int n = 1; n <= kAsideNames; ++n) std::remove(asideName(path, n).c_str());
    }
    clearTree(t);
    t.loaded = false;
}
}  // namespace davedbookmarks

extern "C" {

int op_bookmark_init(void*) {
    davedbookmarks::reset(false);
    return 0;
}

int op_bookmark_get_root_folder(BookmarkItem** root) {
    if (!root) return -1;
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    *root = &t.root;
    return 0;
}

int op_bookmark_get_first_child(BookmarkItem* folder, BookmarkItem** child) {
    if (!child) return -3;
    *child = nullptr;
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    if (!folder || !known(t, folder)) return -3;
    if (folder->children.empty()) return 1;
    *child = folder->children.front();
    return 0;
}

int op_bookmark_get_next(BookmarkItem* item, BookmarkItem** next) {
    if (!next) return -3;
    *next = nullptr;
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    if (!item || item == &t.root || !known(t, item)) return -3;
    std::vector<BookmarkItem*>& siblings = item->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == item) {
            if (i + 1 == siblings.size()) return 1;
            *next = siblings[i + 1];
            return 0;
        }
    return -3;
}

int op_bookmark_get_data(BookmarkItem* item, GOGI_BookmarkData* data) {
    if (!data) return -1;
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    if (!item || !known(t, item)) return -1;
    data->url = item->hasUrl ? item->url.c_str() : nullptr;
    data->title = item->hasTitle ? item->title.c_str() : nullptr;
    data->description = item->hasDescription ? item->description.c_str() : nullptr;
    data->thumbnail = item->hasThumbnail ? item->thumbnail.c_str() : nullptr;
    data->created = item->created;
    data->visited = item->visited;
    data->kind = item == &t.root ? GOGI_BOOKMARK_FOLDER : item->kind;
    return 0;
}

int op_bookmark_set_data(BookmarkItem* item, const GOGI_BookmarkData* data) {
    if (!data) return -1;
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    if (!item || item == &t.root || !known(t, item)) return -1;
    // A folder with children stays a folder.
    GOGI_BookmarkData copy = *data;
    if (!item->children.empty() && copy.kind == GOGI_BOOKMARK_PAGE) copy.kind = item->kind;
    // The texts may be the item's own (a record read back and changed): copied first.
    BookmarkItem changed = *item;
    setTexts(changed, copy);
    item->hasUrl = changed.hasUrl;
    item->url = changed.url;
    item->hasTitle = changed.hasTitle;
    item->title = changed.title;
    item->hasDescription = changed.hasDescription;
    item->description = changed.description;
    item->hasThumbnail = changed.hasThumbnail;
    item->thumbnail = changed.thumbnail;
    item->kind = changed.kind;
    item->created = changed.created;
    item->visited = changed.visited;
    return save(t) ? 0 : -1;
}

int op_bookmark_add(const GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** made) {
    if (made) *made = nullptr;
    if (!data) return -1;
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    if (!parent) parent = &t.root;
    if (!known(t, parent) || (parent != &t.root && parent->kind == GOGI_BOOKMARK_PAGE)) return -1;
    std::unique_ptr<BookmarkItem> item(new BookmarkItem);
    item->id = t.nextId++;
    item->parent = parent;
    setTexts(*item, *data);
    if (item->created == 0) item->created = long(time(nullptr));
    BookmarkItem* added = item.get();
    parent->children.push_back(added);
    t.items.push_back(std::move(item));
    if (made) *made = added;
    return save(t) ? 0 : -1;
}

int op_bookmark_remove(BookmarkItem* item) {
    Tree& t = tree();
    std::lock_guard<std::mutex> hold(t.lock);
    load(t);
    if (!item || item == &t.root || !known(t, item)) return -1;
    std::vector<BookmarkItem*>& siblings = item->parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (*it == item) {
            siblings.erase(it);
            break;
        }
    forget(t, item);
    return save(t) ? 0 : -1;
}

}  // extern "C"
