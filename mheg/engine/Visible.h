// Presentable: the base of every ingredient that can be run and stopped.
// Visible: the base of every ingredient with a box on the screen (text, line
// art, rectangles, bitmaps, entry fields, sliders, hypertext): its box and
// position in scene space, its surface on the engine's renderer (made at
// preparation, enabled while running, deleted at unload), its place in the
// stacking order and the list groups that hold it. Traces "mheg_visible".
// Engine thread only.
#ifndef MHEG_ENGINE_VISIBLE_H
#define MHEG_ENGINE_VISIBLE_H

#include "hal/zaze/ColourData.h"
#include "mheg/engine/Ingredient.h"

#include <string>
#include <vector>

namespace hal {
class AnySurface;
}  // namespace hal
class Visible;

// A group that holds visibles (the list group): told when one of them is
// destroyed.
class AnyVisibleHolder {
public:
    virtual ~AnyVisibleHolder() {}
    virtual void removeVisible(Visible* visible) = 0;
};

class Presentable : public Ingredient {
public:
    Presentable(unsigned char classCode, Group* group) : Ingredient(classCode, group) {}
    virtual void present(bool) {}
    virtual void hide(bool) {}
    virtual void pause(bool) {}
    // Activates an object that is not running (true); nothing when it runs.
    bool Run() override;
    bool Stop() override;
    bool SetData(NewContent* content) override;

protected:
    // The new object registered under the class's number (deleted, null, when
    // refused).
    template <class V>
    static V* numbered(V* object, const ObjectReference* reference) {
        if (object != nullptr && !object->setObjectNumber(reference)) {
            delete object;
            return nullptr;
        }
        return object;
    }
    // The copy registered under a new number and marked as a clone of this
    // (deleted, null, when refused).
    template <class V>
    V* numberedClone(V* copy) const {
        if (copy == nullptr) return nullptr;
        if (!copy->setNewObjectNumber()) {
            delete copy;
            return nullptr;
        }
        copy->setCloneState();
        copy->setItemKind(itemKind());
        return copy;
    }
};

class Visible : public Presentable {
public:
    // The class codes of the visible classes.
    enum VisibleCode : unsigned char {
        kBitmap = 22,
        kLineArt = 23,
        kDynamicLineArt = 24,
        kRectangle = 25,
        kText = 29,
        kEntryField = 30,
        kHyperText = 31,
        kSlider = 32,
        kTokenGroup = 33,
        kListGroup = 34,
        kFont = 42
    };

    Visible(unsigned char classCode, Group* group) : Presentable(classCode, group) {}
    ~Visible() override;

    virtual void draw() {}
    virtual void resetAttributes() {}
    virtual void doActivate(bool);
    virtual void doDeactivate() {}
    virtual hal::AnySurface* doCreateSurface();
    virtual bool resizeSupportedOnSetPosition() const { return true; }

    // The original box and position of the decoded class (null when it gives
    // none).
    void setOriginals(const OriginalBoxSize* box, const XYPosition* position);
    // Box and position from the originals, and the surface when there is none.
    void create_surface();
    bool ValidateSetBoxSize(GenericInteger* width, GenericInteger* height);
    bool ResizeSurface();
    // The video and I-frame pairs: the integers stored into the pair when the
    // object is available, both resolve and they differ from it (true then).
    bool ScaleMpeg(int pair[2], const GenericInteger& x, const GenericInteger& y);
    bool SetMpegDecodeOffset(const GenericInteger& x, const GenericInteger& y, int pair[2]) { return ScaleMpeg(pair, x, y); }
    // The pair written into two running integer variables.
    bool GetMpegDecodeOffset(ObjectReference& x, ObjectReference& y, const int pair[2]);
    // The highlight frame of an interactible: the box outlined in the colour at
    // the pen width.
    void Highlight(const zaze::ColourData& colour, int width);
    // Moves the surface (not the position attribute) to a scene point.
    void move(int x, int y);
    // The position attribute set and the surface moved there.
    void reposition(int x, int y) {
        m_x = x;
        m_y = y;
        move(x, y);
    }
    const XYPosition* originalPosition() const { return m_originalPosition; }
    void AddToListGroup(AnyVisibleHolder* group);
    void RemoveFromListGroup(AnyVisibleHolder* group);
    void RemoveFromListGroups();

    bool prepare(PrepareReason reason) override;
    bool destroy() override;
    bool activate(bool flag) override;
    bool deactivate() override;
    void doUnload() override;
    void present(bool) override {}

    bool BringToFront() override;
    bool SendToBack() override;
    bool PutBefore(GenericObjectReference reference) override;
    bool PutBehind(GenericObjectReference reference) override;
    bool GetBoxSize(ObjectReference* width, ObjectReference* height) override;
    bool GetPosition(ObjectReference* x, ObjectReference* y) override;
    bool SetBoxSize(GenericInteger* width, GenericInteger* height) override;
    bool SetPosition(GenericInteger* x, GenericInteger* y) override;
    bool SetPaletteRef(GenericObjectReference* reference) override;

    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    hal::AnySurface* surface() const { return m_surface; }
    const std::vector<AnyVisibleHolder*>& listGroups() const { return m_listGroups; }

    // The class name and the colours, for the console's report.
    virtual const char* className() const { return "Visible"; }
    virtual std::string colours() const { return std::string(); }

    // The integer written into the running IntegerVariable the reference names in
    // the group.
    static bool writeIntegerResult(Group* group, const ObjectReference* reference, int value);

protected:
    // Two integers written into two running integer variables of the calling
    // group.
    bool writePair(ObjectReference* first, ObjectReference* second, int a, int b);
    // The surface's box on the OSD for its scene box (marks its old and new
    // bounds dirty).
    void placeSurface(int x, int y);

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    hal::AnySurface* m_surface = nullptr;
    // Where the surface stands in scene space: the position, or the list group's cell it was moved
    // to without changing the position attribute.
    int m_surfaceX = 0, m_surfaceY = 0;

private:
    // Surface at the top of the stacking order, or none.
    bool insertSurface();
    void deleteSurface();
    bool stackingPartner(GenericObjectReference& reference, hal::AnySurface*& other);

    const OriginalBoxSize* m_originalBox = nullptr;
    const XYPosition* m_originalPosition = nullptr;
    std::vector<AnyVisibleHolder*> m_listGroups;
};

namespace mheg {
// One line for each visible of the current scene and application that has a
// surface, back to front: group, object number, class, running or stopped,
// scene box, OSD box and colours. Engine thread only.
std::vector<std::string> describeVisibles();
}  // namespace mheg

#endif
