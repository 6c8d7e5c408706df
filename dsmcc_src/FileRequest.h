// FileRequest: one lookup of a carousel object by path ("/" then the directory names and the
// object's name) as it goes through the engine: the path walk the BIOP directories ask for one
// component at a time, the module and object found, the data handed out (pointing into the
// module's bytes, or into the request's own object list for directory listings and stream
// events), the error, the time-out and the state of the waiting request.
#ifndef DSMCC_SRC_FILEREQUEST_H
#define DSMCC_SRC_FILEREQUEST_H

#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/CacheRequestBase.h"
#include "dsmcc_src/DsmccError.h"
#include "dsmcc_src/ObjectPath.h"
#include "dsmcc_src/Stopwatch.h"
#include "slx/core/DIRU_DVBService.h"
#include "utilities/QuoltString.h"

#include <memory>
#include <string>

class AnyModuleBlockReceiver;
class BIOP_File;
class BIOP_StreamEventMessage;
class FileRequest;

// The ready call-back of a request: the path, the request, the data (null on failure; the value
// 1 for a stream object) and the user data. False keeps the request waiting.
typedef bool (*FileRequestCallback)(const char* path, FileRequest* request, const void* data, void* userData);

class FileRequest : public CacheRequestBase {
public:
    enum object_type { OBJECT_DIRECTORY = 0, OBJECT_FILE = 1, OBJECT_STREAM = 2, OBJECT_STREAM_EVENT = 3, OBJECT_UNKNOWN = 4 };
    enum Urgency { NOT_URGENT = 0, URGENT = 1 };

    FileRequest(const quolt::String& path, Urgency urgency, int cachePriority, FileRequestCallback callback,
                void* userData, unsigned timeoutMs, bool streamObject);
    // Copies every field but the stream event object (not copied), the in-NVM flag (false) and the
    // open file (not copied).
    FileRequest(const FileRequest& other);
    ~FileRequest() override;
    int getType() const override { return 0; }

    // --- the path walk
    // The next path component, or null when the path has none left (a path that begins "DSM:"
    // has none). The text stays valid until the next call.
    const char* GetNextNameFragment();
    void ResetNameFragment();
    // True when the component last given is the path's last one (by position: nothing but a
    // closing "/" follows it).
    bool FragmentIsFileName() const;
    // The directories this walk has gone through (emptied with the name fragments): a directory
    // met again is a loop, where the walk stops.
    ObjectPath& directoriesOnPath() { return m_directories; }

    // --- time-out
    // Restarts the clock with the time-out unless the module id and flag are those of the
    // previous call (waiting for the same module keeps the clock running).
    void SetTimeout(unsigned moduleId, bool flag, unsigned timeoutMs);
    bool HasTimedOut() const;
    unsigned GetTimeout() const { return m_timeoutMs; }

    void SetErrorCode(DsmccError error) { m_error = error; }
    DsmccError GetErrorCode() const { return m_error; }
    void SetPercentageComplete(unsigned percent) { m_percent = percent; }
    unsigned GetPercentageComplete() const { return m_percent; }
    void SetFileSize(unsigned size) { m_fileSize = size; }
    unsigned GetFileSize() const { return m_fileSize; }
    // The open file object; the request owns it from here on.
    void SetFilePtr(BIOP_File* file);
    BIOP_File* GetFilePtr() const { return m_file.get(); }
    // Gives the file object up to the caller (when the file is closed).
    BIOP_File* takeFilePtr() { return m_file.release(); }
    void SetDataPtr(const unsigned char* data) { m_data = data; }
    const unsigned char* GetDataPtr() const { return m_data; }
    void SetBiopId(const BIOP_ID& id) { m_biopId = id; }
    const BIOP_ID& GetBiopId() const { return m_biopId; }
    void SetCachePriority(int priority) { m_cachePriority = priority; }
    int GetCachePriority() const { return m_cachePriority; }
    void setModuleBlockReceiver(AnyModuleBlockReceiver* receiver) { m_receiver = receiver; }
    AnyModuleBlockReceiver* getModuleBlockReceiver() const { return m_receiver; }
    void setLaunchOrSpawnApp(bool value) { m_launchOrSpawn = value; }
    bool isLaunchOrSpawnApp() const { return m_launchOrSpawn; }
    void setCarouselId(unsigned id) { m_carouselId = id; }
    unsigned getCarouselId() const { return m_carouselId; }
    void setLiteOptionsProfileBody(bool value) { m_liteOptions = value; }
    bool isLiteOptionsProfileBody() const { return m_liteOptions; }
    void SetDvbService(const DIRU_DVBService& service) { m_service = service; }
    const DIRU_DVBService& getDvbService() const { return m_service; }
    void setServiceIndex(int index) { m_serviceIndex = index; }
    int getServiceIndex() const { return m_serviceIndex; }
    void setSynchronous(bool value) { m_synchronous = value; }
    bool isSynchronous() const { return m_synchronous; }
    // The stream event object; the request owns it.
    void SetStreamEvent(BIOP_StreamEventMessage* streamEvent);
    BIOP_StreamEventMessage* GetStreamEvent() const { return m_streamEvent.get(); }
    void SetObjectType(object_type type) { m_objectType = type; }
    object_type GetObjectType() const { return m_objectType; }
    void setInNVM(bool value) { m_inNvm = value; }
    bool isInNVM() const { return m_inNvm; }
    // Text the request holds for its data: a directory's listing or a stream event's events.
    void setObjectList(const quolt::String& text) { m_objectList = text; }
    const quolt::String& getObjectList() const { return m_objectList; }

    // Marks the thread as inside a request's call-back for the scope's life. Call-backs run with
    // the engine's main mutex held, so a close asked for meanwhile is deferred (inCompletion).
    class CompletionScope {
    public:
        CompletionScope();
        ~CompletionScope();
    };
    static bool inCompletion();
    // Calls the call-back inside a completion scope; true (also without a call-back) lets the
    // request go.
    bool report(const void* data);
    // A request whose client went away: no call-back reaches it any more.
    void clearCallback() {
        m_callback = nullptr;
        m_userData = nullptr;
    }

    const quolt::String& GetFilename() const { return m_path; }
    FileRequestCallback GetCallback() const { return m_callback; }
    void* GetUserData() const { return m_userData; }
    bool IsUrgent() const { return m_urgency == URGENT; }
    bool IsDsmccStreamType() const { return m_streamObject; }

private:
    FileRequest& operator=(const FileRequest&) = delete;

    quolt::String m_path;
    int m_cachePriority;
    FileRequestCallback m_callback;
    void* m_userData;
    unsigned m_timeoutMs;
    AnyModuleBlockReceiver* m_receiver = nullptr;
    unsigned m_percent = 0;
    unsigned m_fileSize = 0;
    const unsigned char* m_data = nullptr;
    std::unique_ptr<BIOP_File> m_file;
    DsmccError m_error = DSMCC_NO_ERROR;
    quolt::String m_objectList;
    bool m_streamObject;
    object_type m_objectType = OBJECT_UNKNOWN;
    std::unique_ptr<BIOP_StreamEventMessage> m_streamEvent;
    DIRU_DVBService m_service;
    unsigned m_carouselId = 0;
    bool m_liteOptions = false;
    int m_serviceIndex = -1;
    bool m_launchOrSpawn = false;
    Urgency m_urgency;
    bool m_synchronous = false;
    std::string m_fragment;
    bool m_hasFragment = false;
    bool m_fragmentIsLast = false;
    unsigned m_fragmentIndex = 0;
    ObjectPath m_directories;
    BIOP_ID m_biopId;
    dsmcc::Stopwatch m_stopwatch;
    unsigned m_timeoutModuleId = 0;
    bool m_timeoutFlag = false;
    bool m_timeoutNoted = false;  // no module noted until the first SetTimeout
    bool m_inNvm = false;
};

#endif
