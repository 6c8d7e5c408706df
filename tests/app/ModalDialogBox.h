// A dialog run modally on the application screen: made on the UI thread, keys posted as the
// remote's and handled before the call returns, reads on the UI thread. A box whose dialog refers
// to the box's own members (preferences, hosts) calls close() in its destructor, before those
// members go.
#ifndef TESTS_APP_MODALDIALOGBOX_H
#define TESTS_APP_MODALDIALOGBOX_H

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace appscreen {

template <class Dialog>
struct ModalDialogBox {
    ModalDialogBox() = default;
    // prepare runs before the screen starts (AppScreenRun).
    explicit ModalDialogBox(const std::function<void(uionosd::UIOnOsdPlane&)>& prepare) : run(prepare) {}
    ~ModalDialogBox() { close(); }
    // The dialog `make` gives on the UI thread, run modally; true once it shows.
    template <class Make>
    bool openWith(Make make) {
        if (!run.started) return false;
        run.run([&] { dialog.reset(make()); });
        modal.reset(new AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        return modal->opened;
    }
    // Ends a run still open and deletes the dialog.
    void close() {
        modal.reset();
        if (run.started) run.run([&] { dialog.reset(); });
    }
    void keys(std::initializer_list<int> list) {
        for (int k : list) modal->key(k);
        modal->settle();
    }
    template <class F>
    auto onUI(F f) -> decltype(f()) {
        decltype(f()) value{};
        run.run([&] { value = f(); });
        return value;
    }

    AppScreenRun run;
    std::unique_ptr<Dialog> dialog;
    std::unique_ptr<AppModalRun> modal;
};

}  // namespace appscreen

#endif
