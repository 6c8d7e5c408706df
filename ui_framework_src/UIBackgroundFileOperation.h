// UIBackgroundFileOperation: a background copy or move (ivra's IVRABackgroundFileOperation) whose
// reports reach a UI target as UI messages: progress 0x1032 and finished 0x1033, posted from the
// worker thread (retried while the UI queue is full) to the target's counted handle, so that the
// worker never touches the target itself. The UI thread reads the state after each message.
#ifndef UI_FRAMEWORK_SRC_UIBACKGROUNDFILEOPERATION_H
#define UI_FRAMEWORK_SRC_UIBACKGROUNDFILEOPERATION_H

#include "ivra/IVRABackgroundFileOperation.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIFramework;

template <int Type>
class UIBackgroundFileOperationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = Type;
    UIBackgroundFileOperationMessage(const CountedPointerOfUIMessageTargetPtr& target, int id) : UIAnyMessage(target), m_id(id) {}
    int type() const override { return Type; }
    int id() const override { return m_id; }

private:
    int m_id;
};

class UIBackgroundFileOperationProgressMessage : public UIBackgroundFileOperationMessage<0x1032> {
public:
    using UIBackgroundFileOperationMessage::UIBackgroundFileOperationMessage;
};

class UIBackgroundFileOperationFinishedMessage : public UIBackgroundFileOperationMessage<0x1033> {
public:
    using UIBackgroundFileOperationMessage::UIBackgroundFileOperationMessage;
};

class UIBackgroundFileOperationListener : public AnyIVRABackgroundFileOperationListener {
public:
    UIBackgroundFileOperationListener(UIFramework& framework, const CountedPointerOfUIMessageTargetPtr& target, int id)
        : m_framework(framework), m_target(target), m_id(id) {}
    void progress() override;
    void finished() override;

private:
    UIFramework& m_framework;
    CountedPointerOfUIMessageTargetPtr m_target;
    int m_id;
};

class UIBackgroundFileOperation {
public:
    explicit UIBackgroundFileOperation(UIFramework& framework) : m_framework(framework) {}

    // False at once for a null filter (nothing deleted); else the filter belongs to the operation.
    bool startCopy(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                   const CountedPointerOfUIMessageTargetPtr& target, int id);
    bool startMove(const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
                   const CountedPointerOfUIMessageTargetPtr& target, int id);
    bool cancel() { return m_operation.cancel(); }
    int getState() { return m_operation.getState(); }
    void getDetailedState(IVRAFileOperationDetailedState& out) { m_operation.getDetailedState(out); }

private:
    bool start(bool move, const IVRAFilePath& source, const IVRAFilePath& destinationFolder, AnyIVRAFileFilter* filter,
               const CountedPointerOfUIMessageTargetPtr& target, int id);

    UIFramework& m_framework;
    IVRABackgroundFileOperation m_operation;
};

#endif
