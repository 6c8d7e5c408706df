// A graphics-layer surface that keeps the commands handed to it (RecordingSurface), the real
// graphics factory making its plain surfaces so (RecordingFactory), and the recording surface
// under a UI surface (recorded(), null for another kind).
#ifndef TESTS_UI_FRAMEWORK_SRC_RECORDINGSURFACE_H
#define TESTS_UI_FRAMEWORK_SRC_RECORDINGSURFACE_H

#include "hal/DrawCommand.h"
#include "hal/Factory.h"
#include "hal/Surface.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UISurfaceImpl.h"

#include <vector>

namespace uiwidgetstest {

// A graphics-layer surface that keeps a list of the commands handed to it, in order (they belong
// to the surface; the list empties when it is cleared).
class RecordingSurface : public hal::Surface {
public:
    using hal::Surface::Surface;
    bool addCommand(hal::DrawCommand* command) override {
        bool added = hal::Surface::addCommand(command);
        if (added) {
            commands.push_back(command);
            ++additions;
        }
        return added;
    }
    void clear() override {
        commands.clear();
        hal::Surface::clear();
    }
    void resize(int width, int height) override {
        commands.clear();
        hal::Surface::resize(width, height);
    }
    template <typename T>
    std::vector<const T*> commandsOf() const {
        std::vector<const T*> found;
        for (hal::DrawCommand* c : commands) {
            if (const T* t = dynamic_cast<const T*>(c)) found.push_back(t);
        }
        return found;
    }
    std::vector<hal::DrawCommand*> commands;
    // Every command ever added.
    int additions = 0;
};

// The real factory, but its plain surfaces record their commands.
class RecordingFactory : public hal::Factory {
public:
    using hal::Factory::Factory;
    hal::AnySurface* createSurface(hal::AnyRenderer& renderer, int x, int y, int width, int height) override {
        return new RecordingSurface(renderer, x, y, width, height);
    }
};

inline RecordingSurface* recorded(UISurface* surface) {
    return surface != nullptr && surface->implementation() != nullptr
               ? dynamic_cast<RecordingSurface*>(surface->implementation()->halSurface())
               : nullptr;
}

}  // namespace uiwidgetstest

#endif
