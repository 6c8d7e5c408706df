// ObjectPath: the directories one walk of a carousel's tree has entered, from the service gateway
// down (each by its module, PID and object key). A walk stops at a directory already on its path
// (one that binds itself or a directory above it) and at one deeper than kMaxDepth, so that
// neither a looping nor an absurdly deep broadcast tree makes a path lookup or a dump endless or
// exhausts the stack.
#ifndef DSMCC_SRC_OBJECTPATH_H
#define DSMCC_SRC_OBJECTPATH_H

#include "dsmcc_src/ObjectKey.h"

#include <vector>

class ObjectPath {
public:
    // Far beyond any real carousel's depth.
    enum { kMaxDepth = 128 };

    // Adds the directory to the path; false (and nothing added) when it is on the path already or
    // the path is kMaxDepth deep.
    bool enter(unsigned moduleId, unsigned pid, const ObjectKey& key) {
        if (m_steps.size() >= kMaxDepth) return false;
        for (const Step& s : m_steps) {
            if (s.moduleId == moduleId && s.pid == pid && s.key == key) return false;
        }
        m_steps.push_back(Step{moduleId, pid, key});
        return true;
    }
    // Goes back up from the last directory entered.
    void leave() {
        if (!m_steps.empty()) m_steps.pop_back();
    }
    void clear() { m_steps.clear(); }
    unsigned depth() const { return unsigned(m_steps.size()); }

private:
    struct Step {
        unsigned moduleId;
        unsigned pid;
        ObjectKey key;
    };
    std::vector<Step> m_steps;
};

#endif
