// KalvixerRecordingsRegister: every recording attempted since start-up (at most the capacity),
// as the DVR porting adapter reports its starts and stops, answering the test protocol's
// "rt_rr_total", "rt_rr_status", "rt_rr_pids", "rt_rr_all_status" and "rt_rr_all_pids" so that a
// test station can check what the receiver recorded. The console commands address the register
// built last; they answer nothing while there is none. The records are guarded by a lock: the
// DVR threads append while the console reads.
#ifndef DVR_KALVIXERRECORDINGSREGISTER_H
#define DVR_KALVIXERRECORDINGSREGISTER_H

#include "dvr/AnyDvrRecordingsRegister.h"
#include "dvr/AnyKalvixerReplies.h"
#include "dvr/KalvixerDvrIF.h"
#include "dvr/KalvixerRecording.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class AnyTuner;

class KalvixerRecordingsRegister : public AnyDvrRecordingsRegister {
public:
    KalvixerRecordingsRegister(unsigned capacity, AnyTuner* first, AnyTuner* second, KalvixerDvrIF* adapter, AnyKalvixerReplies& replies);
    ~KalvixerRecordingsRegister() override;

    bool initialise();
    unsigned getNumberRecordings() const;
    bool getRecording(unsigned index, KalvixerRecording& out) const;

    void ZAZRecordStart(DOREVO_RecordingHandle handle, const DOREVO_RecordingDescriptor& descriptor, ZAZ_DeviceSource source,
                        const DOREVO_RecordParams* params, unsigned timeslipSize) override;
    void ZAZRecordStop(bool result, DOREVO_RecordingHandle handle) override;

    // The commands' replies.
    void total() const;
    void status(int index) const;
    void pids(int index) const;
    void allStatus() const;
    void allPids() const;

    static const char* streamTypeName(unsigned type);
    static KalvixerRecordingsRegister* instance() { return s_instance.load(); }

private:
    unsigned m_capacity;
    AnyTuner* m_tuners[2];
    KalvixerDvrIF* m_adapter;
    AnyKalvixerReplies& m_replies;
    mutable std::mutex m_mutex;
    std::vector<KalvixerRecording> m_records;
    static std::atomic<KalvixerRecordingsRegister*> s_instance;
};

#endif
