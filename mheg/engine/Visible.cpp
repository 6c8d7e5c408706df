/*
 * Gives a visible its box, its surface and its life cycle. Preparation sets the box and position
 * from the decoded originals and inserts a surface when a renderer exists; activation enables that
 * surface, deactivation disables it and unloading deletes it. The position attribute and the place
 * where the surface stands are kept apart, because a visible can be moved without its attribute
 * changing. Actions that set geometry resolve their integers first, then store them, then touch
 * the surface. The surface may be null throughout, so the code that uses it tests it first.
 */
#include "mheg/engine/Visible.h"

#include "hal/AnyRenderer.h"
#include "hal/AnySurface.h"
#include "hal/Pen.h"
#include "hal/RectCommand.h"
#include "hal/Renderer.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/Interactible.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Scene.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

MHEGDisplayResources& display() { return mheg::displayResources(); }

// An interactible's status change redraws it.
[[maybe_unused]] const bool s_redrawInstalled = (Interactible::setRedraw([](Root& object) {
                                                     // The comma expression runs the registration during
                                                     // static initialisation; the bool merely gives it a
                                                     // variable to initialise. Objects that are not
                                                     // visibles fail the cast and are ignored.
                                                     if (Visible* visible = dynamic_cast<Visible*>(&object)) visible->draw();
                                                 }),
                                                 true);

}  // namespace

// ---- Presentable ----

bool Presentable::Run() {
    // A second Run on a running object returns false without activating it again. Otherwise the
    // result is true whatever activate returns.
    if (isRunning()) return false;
    activate(false);
    return true;
}

bool Presentable::Stop() {
    if (!isRunning()) return false;
    return deactivate();
}

bool Presentable::SetData(NewContent* content) {
    // Content is presented at once only on a running object. A stopped one just keeps it, and the
    // call still returns true.
    if (!Ingredient::SetData(content) || getData() == nullptr) return false;
    if (isRunning()) present(false);
    return true;
}

// ---- Visible ----

Visible::~Visible() { deleteSurface(); }

// Only the pointers are kept, and they are read again at each preparation, so the decoded class
// must outlive this object's use of them. Null means that the class gives no value.
void Visible::setOriginals(const OriginalBoxSize* box, const XYPosition* position) {
    m_originalBox = box;
    m_originalPosition = position;
}

bool Visible::writeIntegerResult(Group* group, const ObjectReference* reference, int value) {
    Root* variable = group != nullptr && reference != nullptr ? group->findObject(reference) : nullptr;
    if (variable == nullptr || variable->GetType() != kIntegerVariable || !variable->isRunning()) return false;
    GenericInteger literal;
    // The new value points at the literal, and both live on the stack, so they are valid only for
    // the duration of the setVariable call.
    literal.t = GenericInteger::T_integer;
    literal.u.integer = value;
    NewVariableValue newValue;
    newValue.t = GenericValue::T_new_generic_integer;
    newValue.u.new_generic_integer = &literal;
    return variable->setVariable(&newValue);
}

hal::AnySurface* Visible::doCreateSurface() { return display().createSurface(m_x, m_y, m_width, m_height); }

bool Visible::insertSurface() {
    hal::AnyRenderer* renderer = display().getMhegRenderer();
    if (renderer == nullptr) return false;
    // An existing surface is reused, so the scene point is recorded only when one is made.
    // doCreateSurface is virtual and may yield null, which is why the pointer is tested again
    // afterwards.
    if (m_surface == nullptr) {
        m_surface = doCreateSurface();
        m_surfaceX = m_x;
        m_surfaceY = m_y;
    }
    if (m_surface == nullptr) return false;
    renderer->insertOnTopOfDisplay(*m_surface);
    return true;
}

void Visible::deleteSurface() {
    if (m_surface == nullptr) return;
    // The bounds are marked dirty while the surface still exists, so that the area it covered can
    // be repainted, and it leaves the renderer before being deleted. Without a renderer only the
    // deletion remains.
    if (hal::AnyRenderer* renderer = display().getMhegRenderer()) {
        renderer->makeDirty(m_surface->getBounds());
        renderer->remove(*m_surface);
    }
    delete m_surface;
    m_surface = nullptr;
}

void Visible::create_surface() {
    // Negative lengths become 0, and a missing box means the full 720x576 scene. An original box
    // of -5 by 40, for example, gives a width of 0 and a height of 40.
    if (m_originalBox != nullptr) {
        m_width = std::max(0, int(m_originalBox->x_length));
        m_height = std::max(0, int(m_originalBox->y_length));
    } else {
        m_width = 720;
        m_height = 576;
    }
    m_x = m_originalPosition != nullptr ? int(m_originalPosition->x_position) : 0;
    m_y = m_originalPosition != nullptr ? int(m_originalPosition->y_position) : 0;
    // A surface that is already there is kept as it stands; only the attributes go back to the
    // originals.
    if (m_surface == nullptr) insertSurface();
}

bool Visible::prepare(PrepareReason reason) {
    // An object that is already available is refused, so its current box is not reset. Box and
    // surface are set up before the content is prepared, so content handling can rely on them.
    if (isAvailable()) return false;
    if (display().getMhegRenderer() != nullptr) {
        create_surface();
    } else {
        // No renderer: the attributes still hold.
        m_width = m_originalBox != nullptr ? std::max(0, int(m_originalBox->x_length)) : 720;
        m_height = m_originalBox != nullptr ? std::max(0, int(m_originalBox->y_length)) : 576;
        m_x = m_originalPosition != nullptr ? int(m_originalPosition->x_position) : 0;
        m_y = m_originalPosition != nullptr ? int(m_originalPosition->y_position) : 0;
    }
    prepareAvailable();
    prepareContent(reason);
    return true;
}

// Virtual so that a class can control its own showing: Video overrides it with an empty body, and
// activation then does not enable the surface from here.
void Visible::doActivate(bool) {
    if (m_surface != nullptr) m_surface->enable(true);
}

bool Visible::activate(bool flag) {
    // The surface is enabled and the running flag set before the event is issued, so whatever
    // reacts to the event finds the object already running.
    if (!Root::activate(flag)) return false;
    doActivate(flag);
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Visible::deactivate() {
    if (!isRunning()) return false;
    // The subclass hook runs first, while the object still counts as running and its surface is
    // still enabled.
    doDeactivate();
    if (m_surface != nullptr) m_surface->enable(false);
    return Root::deactivate();
}

void Visible::doUnload() {
    deleteSurface();
    resetAttributes();
    Ingredient::doUnload();
}

bool Visible::destroy() {
    RemoveFromListGroups();
    return Ingredient::destroy();
}

void Visible::AddToListGroup(AnyVisibleHolder* group) {
    // A holder is entered once, however often it is added, so it gets a single removeVisible call
    // on destruction.
    if (group != nullptr && std::find(m_listGroups.begin(), m_listGroups.end(), group) == m_listGroups.end()) m_listGroups.push_back(group);
}

void Visible::RemoveFromListGroup(AnyVisibleHolder* group) {
    m_listGroups.erase(std::remove(m_listGroups.begin(), m_listGroups.end(), group), m_listGroups.end());
}

void Visible::RemoveFromListGroups() {
    std::vector<AnyVisibleHolder*> groups;
    // The list is emptied into a local copy before the holders are told. A holder that calls
    // RemoveFromListGroup in reply then changes the empty member, not the vector being iterated.
    groups.swap(m_listGroups);
    for (AnyVisibleHolder* group : groups) group->removeVisible(this);
}

// ---- geometry ----

void Visible::placeSurface(int x, int y) {
    if (m_surface == nullptr) return;
    MHEGDisplayResources& resources = display();
    m_surface->move(UPoint(resources.scaleX(x), resources.scaleY(y)));
    m_surfaceX = x;
    m_surfaceY = y;
    // The scaled size is computed from the position as well as the length, so a move can change
    // it. The surface is then resized and redrawn, unless the subclass opts out through
    // resizeSupportedOnSetPosition.
    if (resources.isScaling() && resizeSupportedOnSetPosition()) {
        m_surface->resize(resources.scaleWidth(x, m_width), resources.scaleHeight(y, m_height));
        draw();
    }
}

bool Visible::SetPosition(GenericInteger* x, GenericInteger* y) {
    int newX = 0, newY = 0;
    // Both integers must resolve before either is stored, so a failed call leaves the position
    // untouched.
    if (!isAvailable() || x == nullptr || y == nullptr || !cvtInteger(callingGroup(), newX, *x) || !cvtInteger(callingGroup(), newY, *y))
        return false;
    m_x = newX;
    m_y = newY;
    placeSurface(m_x, m_y);
    return true;
}

// m_x and m_y stay as they are, so GetPosition keeps reporting the attribute and not the place
// moved to.
void Visible::move(int x, int y) { placeSurface(x, y); }

bool Visible::ValidateSetBoxSize(GenericInteger* width, GenericInteger* height) {
    int newWidth = 0, newHeight = 0;
    if (!isAvailable() || width == nullptr || height == nullptr || !cvtInteger(callingGroup(), newWidth, *width) ||
        !cvtInteger(callingGroup(), newHeight, *height))
        return false;
    // An unchanged size counts as a refusal, which spares SetBoxSize a resize and redraw. With a
    // box of 100x50, a request for 100x50 returns false, while 100x60 is stored and returns true.
    if (newWidth < 0 || newHeight < 0 || (newWidth == m_width && newHeight == m_height)) return false;
    m_width = newWidth;
    m_height = newHeight;
    return true;
}

bool Visible::ResizeSurface() {
    MHEGDisplayResources& resources = display();
    if (resources.getMhegRenderer() == nullptr) return false;
    if (m_surface != nullptr) {
        m_surface->resize(resources.scaleWidth(m_x, m_width), resources.scaleHeight(m_y, m_height));
    } else if (!insertSurface()) {
        // A visible prepared without a renderer gets its surface here, already created from the
        // current box. If it is running, activation had no surface to enable, so that is made up
        // for now.
        return false;
    } else if (isRunning()) {
        m_surface->enable(true);
    }
    return true;
}

bool Visible::ScaleMpeg(int pair[2], const GenericInteger& x, const GenericInteger& y) {
    int first = 0, second = 0;
    if (!isAvailable() || !cvtInteger(callingGroup(), first, x) || !cvtInteger(callingGroup(), second, y)) return false;
    // True means that the pair really changed. With a pair of 720, 576, the same values return
    // false, while 360, 576 is stored and returns true.
    if (first == pair[0] && second == pair[1]) return false;
    pair[0] = first;
    pair[1] = second;
    return true;
}

bool Visible::GetMpegDecodeOffset(ObjectReference& x, ObjectReference& y, const int pair[2]) { return writePair(&x, &y, pair[0], pair[1]); }

bool Visible::writePair(ObjectReference* first, ObjectReference* second, int a, int b) {
    if (!isAvailable() || first == nullptr || second == nullptr) return false;
    Group* group = callingGroup();
    // Both variables are checked before the first write, so a bad second reference does not leave
    // the first variable changed.
    for (ObjectReference* reference : {first, second}) {
        Root* variable = group != nullptr ? group->findObject(reference) : nullptr;
        if (variable == nullptr || variable->GetType() != kIntegerVariable || !variable->isRunning()) return false;
    }
    return writeIntegerResult(group, first, a) && writeIntegerResult(group, second, b);
}

bool Visible::SetBoxSize(GenericInteger* width, GenericInteger* height) {
    if (!ValidateSetBoxSize(width, height) || !ResizeSurface()) return false;
    draw();
    return true;
}

bool Visible::GetPosition(ObjectReference* x, ObjectReference* y) { return writePair(x, y, m_x, m_y); }

bool Visible::GetBoxSize(ObjectReference* width, ObjectReference* height) { return writePair(width, height, m_width, m_height); }

bool Visible::SetPaletteRef(GenericObjectReference* reference) {
    // Palettes have no effect here: the reference is only looked up.
    Group* group = callingGroup();
    if (group != nullptr && reference != nullptr) group->findObject(reference);
    return true;
}

// ---- stacking ----

bool Visible::BringToFront() {
    hal::AnyRenderer* renderer = display().getMhegRenderer();
    if (renderer == nullptr || !isAvailable() || m_surface == nullptr) return false;
    // Already at the front is where the action puts it.
    renderer->bringToFront(*m_surface);
    return true;
}

bool Visible::SendToBack() {
    hal::AnyRenderer* renderer = display().getMhegRenderer();
    if (renderer == nullptr || !isAvailable() || m_surface == nullptr) return false;
    renderer->sendToBack(*m_surface);
    return true;
}

// Finds the surface to stack against. It fails, leaving other null, when the reference names this
// object itself, something that is not a visible, or a visible that is unavailable or has no
// surface.
bool Visible::stackingPartner(GenericObjectReference& reference, hal::AnySurface*& other) {
    other = nullptr;
    Group* group = callingGroup();
    if (!isAvailable() || m_surface == nullptr || group == nullptr) return false;
    Root* object = group->findObject(&reference);
    Visible* visible = object != nullptr ? dynamic_cast<Visible*>(object) : nullptr;
    if (visible == nullptr || visible == this || !visible->isAvailable() || visible->m_surface == nullptr) return false;
    other = visible->m_surface;
    return true;
}

bool Visible::PutBefore(GenericObjectReference reference) {
    hal::AnyRenderer* renderer = display().getMhegRenderer();
    hal::AnySurface* other = nullptr;
    if (renderer == nullptr || !stackingPartner(reference, other)) return false;
    // The referenced visible's surface is the first argument and this object's own the second;
    // PutBehind keeps the same order.
    renderer->putInFrontOf(*other, *m_surface);
    return true;
}

bool Visible::PutBehind(GenericObjectReference reference) {
    hal::AnyRenderer* renderer = display().getMhegRenderer();
    hal::AnySurface* other = nullptr;
    if (renderer == nullptr || !stackingPartner(reference, other)) return false;
    renderer->putBehind(*other, *m_surface);
    return true;
}

void Visible::Highlight(const zaze::ColourData& colour, int width) {
    if (m_surface == nullptr) return;
    MHEGDisplayResources& resources = display();
    hal::Pen pen(colour, colour, static_cast<unsigned char>(resources.scalePenWidth(width)), false, 1);
    // The frame starts at 0,0 because it is drawn in the surface's own coordinates, and it takes
    // the same scaled size that ResizeSurface gives the surface.
    URect box(UPoint(0, 0), USize(resources.scaleWidth(m_x, m_width), resources.scaleHeight(m_y, m_height)));
    m_surface->addCommand(new (mheg_alloc) hal::RectCommand(pen, box));
}

namespace mheg {

std::vector<std::string> describeVisibles() {
    std::vector<std::string> lines;
    MHEGDisplayResources& resources = display();
    // The stacking order yields bare surfaces, so this map leads from each one back to its
    // visible. Scene and application are both searched, and either may be null.
    std::map<const hal::AnySurface*, Visible*> owners;
    for (Group* group : {static_cast<Group*>(Scene::CurrentScene()), static_cast<Group*>(Application::CurrentApplication())}) {
        if (group == nullptr) continue;
        for (int i = 0; i < group->itemCount(); ++i) {
            Visible* visible = dynamic_cast<Visible*>(group->itemAt(i));
            if (visible != nullptr && visible->surface() != nullptr) owners[visible->surface()] = visible;
        }
    }
    const hal::Renderer* renderer = dynamic_cast<const hal::Renderer*>(resources.getMhegRenderer());
    if (renderer == nullptr) return lines;
    for (hal::AnySurface* surface = renderer->zOrder().getFirstSurface(); surface != nullptr; surface = surface->next()) {
        auto owner = owners.find(surface);
        // Surfaces that belong to no visible of the two groups are left out of the report.
        if (owner == owners.end()) continue;
        Visible* visible = owner->second;
        URect bounds = surface->getBounds();
        std::ostringstream line;
        // The scene figures come from the attributes and the osd figures from the surface itself,
        // so they can disagree for a visible placed through move.
        line << Group::nameOf(visible->getGroup()) << ' ' << visible->objectNumber() << ' ' << visible->className() << ' '
             << (visible->isRunning() ? "running" : "stopped") << " scene " << visible->x() << ',' << visible->y() << ' '
             << visible->width() << 'x' << visible->height() << " osd " << bounds.left << ',' << bounds.top << ' ' << bounds.Width() << 'x'
             << bounds.Height();
        std::string colours = visible->colours();
        if (!colours.empty()) line << ' ' << colours;
        lines.push_back(line.str());
    }
    return lines;
}

}  // namespace mheg
