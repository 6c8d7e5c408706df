#include "dsmcc_src/FileRequest.h"

#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_StreamEventMessage.h"

#include <cstring>

FileRequest::FileRequest(const quolt::String& path, Urgency urgency, int cachePriority, FileRequestCallback callback,
                         void* userData, unsigned timeoutMs, bool streamObject)
    : m_path(path),
      m_cachePriority(cachePriority),
      m_callback(callback),
      m_userData(userData),
      m_timeoutMs(timeoutMs),
      m_streamObject(streamObject),
      m_service{int(0xFFFFFFFF), int(0xFFFFFFFF), int(0xFFFFFFFF), int(0xFFFFFFFF)},
      m_urgency(urgency) {}

FileRequest::FileRequest(const FileRequest& other)
    : CacheRequestBase(),
      m_path(other.m_path),
      m_cachePriority(other.m_cachePriority),
      m_callback(other.m_callback),
      m_userData(other.m_userData),
      m_timeoutMs(other.m_timeoutMs),
      m_receiver(other.m_receiver),
      m_percent(other.m_percent),
      m_fileSize(other.m_fileSize),
      m_data(other.m_data),
      m_error(other.m_error),
      m_objectList(other.m_objectList),
      m_streamObject(other.m_streamObject),
      m_objectType(other.m_objectType),
      m_service(other.m_service),
      m_carouselId(other.m_carouselId),
      m_liteOptions(other.m_liteOptions),
      m_serviceIndex(other.m_serviceIndex),
      m_launchOrSpawn(other.m_launchOrSpawn),
      m_urgency(other.m_urgency),
      m_synchronous(other.m_synchronous),
      m_fragment(other.m_fragment),
      m_hasFragment(other.m_hasFragment),
      m_fragmentIsLast(other.m_fragmentIsLast),
      m_fragmentIndex(other.m_fragmentIndex),
      m_directories(other.m_directories),
      m_biopId(other.m_biopId),
      m_stopwatch(other.m_stopwatch),
      m_timeoutModuleId(other.m_timeoutModuleId),
      m_timeoutFlag(other.m_timeoutFlag),
      m_timeoutNoted(other.m_timeoutNoted) {}

FileRequest::~FileRequest() {}

void FileRequest::SetFilePtr(BIOP_File* file) { m_file.reset(file); }

void FileRequest::SetStreamEvent(BIOP_StreamEventMessage* streamEvent) { m_streamEvent.reset(streamEvent); }

void FileRequest::ResetNameFragment() {
    m_fragmentIndex = 0;
    m_hasFragment = false;
    m_fragmentIsLast = false;
    m_fragment.clear();
    m_directories.clear();
}

const char* FileRequest::GetNextNameFragment() {
    m_hasFragment = false;
    m_fragmentIsLast = false;
    m_fragment.clear();
    const char* path = m_path.charArray();
    unsigned length = m_path.length();
    if (length >= 4 && std::strncmp(path, "DSM:", 4) == 0) return nullptr;
    // Skip as many separators as components were given, each search one past the last.
    unsigned position = 0;
    for (unsigned n = 0; n < m_fragmentIndex; ++n) {
        unsigned search = position + 1;
        while (search < length && path[search] != '/') ++search;
        if (search >= length) return nullptr;
        position = search;
    }
    if (position >= length || (path[position] == '/' && position + 1 >= length)) return nullptr;
    unsigned start = position + 1;
    unsigned end = start;
    while (end < length && path[end] != '/') ++end;
    ++m_fragmentIndex;
    if (end == start) return nullptr;  // an empty component ("//") names nothing
    m_fragment.assign(path + start, end - start);
    m_hasFragment = true;
    m_fragmentIsLast = end >= length || (end + 1 >= length);
    return m_fragment.c_str();
}

bool FileRequest::FragmentIsFileName() const { return m_hasFragment && m_fragmentIsLast; }

void FileRequest::SetTimeout(unsigned moduleId, bool flag, unsigned timeoutMs) {
    if (m_timeoutNoted && moduleId == m_timeoutModuleId && flag == m_timeoutFlag) return;
    m_stopwatch.restart();
    m_timeoutMs = timeoutMs;
    m_timeoutModuleId = moduleId;
    m_timeoutFlag = flag;
    m_timeoutNoted = true;
}

bool FileRequest::HasTimedOut() const { return m_timeoutMs != 0 && m_stopwatch.elapsed() > m_timeoutMs; }

namespace {
thread_local unsigned t_completionDepth = 0;
}

FileRequest::CompletionScope::CompletionScope() { ++t_completionDepth; }

FileRequest::CompletionScope::~CompletionScope() { --t_completionDepth; }

bool FileRequest::inCompletion() { return t_completionDepth != 0; }

bool FileRequest::report(const void* data) {
    if (!m_callback) return true;
    CompletionScope scope;
    return m_callback(m_path.charArray(), this, data, m_userData);
}
