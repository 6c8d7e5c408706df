#include "ui_framework_src/UIBackgroundFileOperation.h"

#include "ui_framework_src/UIFramework.h"

#include <new>

void UIBackgroundFileOperationListener::progress() { m_framework.postMessage(new UIBackgroundFileOperationProgressMessage(m_target, m_id), true); }

void UIBackgroundFileOperationListener::finished() { m_framework.postMessage(new UIBackgroundFileOperationFinishedMessage(m_target, m_id), true); }

bool UIBackgroundFileOperation::start(bool move, const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                                      const CountedPointerOfUIMessageTargetPtr& target, int id) {
    if (filter == nullptr) return false;
    UIBackgroundFileOperationListener* listener = new (std::nothrow) UIBackgroundFileOperationListener(m_framework, target, id);
    if (listener == nullptr) {
        delete filter;
        return false;
    }
    return move ? m_operation.startMove(source, destinationFolder, filter, listener) : m_operation.startCopy(source, destinationFolder, filter, listener);
}

bool UIBackgroundFileOperation::startCopy(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                                          const CountedPointerOfUIMessageTargetPtr& target, int id) {
    return start(false, source, destinationFolder, filter, target, id);
}

bool UIBackgroundFileOperation::startMove(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                                          const CountedPointerOfUIMessageTargetPtr& target, int id) {
    return start(true, source, destinationFolder, filter, target, id);
}
