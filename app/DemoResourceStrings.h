// DemoResourceStrings: the built-in English UI strings of the demo resource table, by id.
#ifndef APP_DEMORESOURCESTRINGS_H
#define APP_DEMORESOURCESTRINGS_H

class DemoResourceStrings {
public:
    struct Entry {
        int id;
        const char* text;  // UTF-8
    };
    // The entry of the id, null when there is none.
    static const Entry* find(int id);
    static int count();
    // Entry 0 .. count() - 1, by rising id.
    static const Entry& at(int index);
};

#endif
