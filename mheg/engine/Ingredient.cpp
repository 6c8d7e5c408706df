#include "mheg/engine/Ingredient.h"

#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/MhegFilesystemOwner.h"

#include <cstring>

namespace {

// The data of an empty fetched file: present, size 0, never freed.
unsigned char s_emptyMarker[1] = {0};

char* copyOctets(const ASN1DynOctStr& octets) {
    char* copy = new (mheg_alloc) char[octets.numocts + 1];
    if (copy == nullptr) return nullptr;
    if (octets.numocts > 0 && octets.data != nullptr) std::memcpy(copy, octets.data, octets.numocts);
    copy[octets.numocts] = 0;
    return copy;
}

}  // namespace

// ---- FileReq ----

bool Ingredient::FileReq::open(Ingredient& ingredient, const char* reference, int cachePriority) {
    close();
    m_ingredient = &ingredient;
    m_requester = ingredient.engineRef();
    FileReference resolved = mheg::filename_resolver.resolve(reference != nullptr ? reference : "");
    AnyMhegFilesystem* filesystem = resolved.isValid() ? mheg::filesystem_owner.getFilesystem(resolved) : nullptr;
    m_completed = false;
    m_available = false;
    if (filesystem != nullptr) {
        m_filesystem = filesystem;
        m_handle = filesystem->fileOpen(resolved, false, this, cachePriority, ContentData, true, true);
    }
    if (m_handle == nullptr) {
        m_filesystem = nullptr;
        m_ingredient = nullptr;
        m_completed = true;
        m_available = false;
        return false;
    }
    return true;
}

void Ingredient::FileReq::close() {
    if (m_filesystem != nullptr && m_handle != nullptr) m_filesystem->fileClose(m_handle);
    m_filesystem = nullptr;
    m_handle = nullptr;
    m_completed = false;
    m_available = false;
}

unsigned Ingredient::FileReq::dataSize() const { return isAvailable() ? m_filesystem->fileSize(m_handle) : 0; }

const unsigned char* Ingredient::FileReq::data() const { return isAvailable() ? m_filesystem->fileRead(m_handle) : nullptr; }

bool Ingredient::FileReq::setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available) {
    if (filesystem == m_filesystem && handle == m_handle) {
        if (filesystem == nullptr || handle == nullptr) return m_completed;
        if (filesystem->fileRead(handle) != nullptr || filesystem->fileSize(handle) == 0) {
            m_completed = true;
            m_available = available;
            return true;
        }
    }
    m_completed = false;
    return false;
}

bool Ingredient::FileReq::fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) {
    return MHEG_PostFileAvailability(m_requester, filesystem, handle, response, false);
}

// ---- Ingredient ----

Ingredient::Ingredient(unsigned char classCode, Group* group) : Root(classCode), m_group(group) {}

Ingredient::~Ingredient() {
    delete[] m_referenceText;
    delete[] m_loading;
    m_request.close();
    deallocateData();
}

unsigned Ingredient::engineRef() const { return m_group != nullptr ? m_group->ingredEngineRef(m_number) : 0; }

void Ingredient::RemoveFromRegistry() {
    if (m_registered && m_group != nullptr) m_group->deleteObjectEntry(m_number);
    m_registered = false;
}

bool Ingredient::setObjectNumber(const ObjectReference* reference) {
    if (m_group == nullptr) return false;
    int number = m_group->objectNumberFromReference(reference);
    if (number <= 0 || !m_group->addObjectEntry(this, number)) return false;
    m_number = number;
    m_registered = true;
    return true;
}

bool Ingredient::setNewObjectNumber() {
    if (m_group == nullptr) return false;
    int number = m_group->newObjectNumber();
    if (!m_group->addObjectEntry(this, number)) return false;
    m_number = number;
    m_registered = true;
    return true;
}

void Ingredient::setAttributes(bool initiallyActive, bool shared, int contentHook, const ContentBody* originalContent) {
    m_initiallyActive = initiallyActive;
    m_shared = shared;
    m_contentHook = contentHook;
    m_originalContent = originalContent != nullptr && originalContent->t != 0 ? originalContent : nullptr;
}

const char* Ingredient::toString(PrepareReason reason) {
    switch (reason) {
        case reasonPreload: return "preload";
        case reasonSetData: return "setdata";
        case reasonRun: return "run";
        default: return "unspecified";
    }
}

bool Ingredient::copyData(const unsigned char* bytes, unsigned size) {
    deallocateData();
    unsigned char* copy = new (mheg_alloc) unsigned char[size + 1];
    if (copy == nullptr) return false;
    if (size > 0 && bytes != nullptr) std::memcpy(copy, bytes, size);
    copy[size] = 0;
    m_data = copy;
    m_dataSize = size;
    return true;
}

void Ingredient::deallocateData() {
    if (m_data != s_emptyMarker) delete[] m_data;
    m_data = nullptr;
    m_dataSize = 0;
}

void Ingredient::contentAvailable() { sendToEngineEventQueue(engineRef(), 2, 0); }

void Ingredient::ProcessDataUpdate(PrepareReason, bool) { contentAvailable(); }

bool Ingredient::loadReference(const char* reference) {
    if (fileExtSupported() && m_request.open(*this, reference, m_contentCachePriority)) return true;
    setFileAvailability(m_request.getFilesystem(), m_request.getFileHandle(), false);
    sendEngineEventToAsyncQueue(3);
    return false;
}

void Ingredient::prepareContent(PrepareReason reason) {
    if (m_originalContent != nullptr) m_currentContent = m_originalContent;
    const ContentBody* content = m_currentContent;
    if (content == nullptr) return;
    const bool referenced = content->t == ContentBody::T_referenced_content && content->u.referenced_content != nullptr;
    const bool included = content->t == ContentBody::T_included_content && content->u.included_content != nullptr;
    if (Storage()) {
        deallocateData();
        if (referenced) {
            const ReferencedContent& ref = *content->u.referenced_content;
            copyData(ref.content_reference.data, ref.content_reference.numocts);
            m_contentCachePriority = ref.content_cache_priority;
        } else if (included) {
            copyData(content->u.included_content->data, content->u.included_content->numocts);
        }
    } else if (referenced) {
        const ReferencedContent& ref = *content->u.referenced_content;
        m_contentCachePriority = ref.content_cache_priority;
        if (m_referenceText == nullptr) m_referenceText = copyOctets(ref.content_reference);
        if (m_loading == nullptr && m_referenceText != nullptr) m_loading = mhegCopyString(m_referenceText);
        // An empty or blank reference loads nothing and says nothing.
        if (isReferenceValid(m_loading)) loadReference(m_loading);
    } else if (included) {
        copyData(content->u.included_content->data, content->u.included_content->numocts);
    }
    if (m_data != nullptr) ProcessDataUpdate(reason, false);
}

bool Ingredient::setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available) {
    return m_request.setFileAvailability(filesystem, handle, available);
}

bool Ingredient::retrieveContentData() {
    if (m_data != nullptr && m_dataSize != 0) deallocateData();
    if (m_request.isAvailable()) {
        unsigned size = m_request.dataSize();
        if (size == 0) {
            deallocateData();
            m_data = s_emptyMarker;
            m_dataSize = 0;
        } else if (const unsigned char* bytes = m_request.data()) {
            copyData(bytes, size);
        }
    }
    m_request.close();
    return m_data != nullptr;
}

bool Ingredient::adoptText(char* text) {
    bool copied = copyData(reinterpret_cast<unsigned char*>(text), unsigned(std::strlen(text)));
    delete[] text;
    return copied;
}

bool Ingredient::loadAdopted(char* text) {
    if (text[0] == 0) {
        delete[] text;
        return false;
    }
    delete[] m_loading;
    m_loading = text;
    return loadReference(m_loading);
}

bool Ingredient::SetData(NewContent* content) {
    if (!isAvailable() || content == nullptr || m_currentContent == nullptr) return false;
    deallocateData();
    Group* group = callingGroup();
    if (content->t == NewContent::T_new_included_content && content->u.new_included_content != nullptr) {
        const GenericOctetString& value = *content->u.new_included_content;
        const ASN1DynOctStr* octets = nullptr;
        if (extractGenericString(group, octets, value)) {
            // A literal, or a running octet-string variable's value.
            if (!copyData(octets->data, octets->numocts)) return false;
        } else {
            // A content-reference variable gives a reference to load.
            if (value.t != GenericOctetString::T_indirect_reference || group == nullptr) return false;
            Root* object = group->findObject(value.u.indirect_reference);
            if (object == nullptr || object->GetType() != kContentRefVariable) return false;
            GenericContentReference reference;
            reference.t = GenericContentReference::T_indirect_reference;
            reference.u.indirect_reference = value.u.indirect_reference;
            char* text = nullptr;
            if (!getGenericContentReference(group, &reference, &text) || !loadAdopted(text)) return false;
        }
    } else if (content->t == NewContent::T_new_referenced_content && content->u.new_referenced_content != nullptr) {
        NewReferencedContent& referenced = *content->u.new_referenced_content;
        if (referenced.m & NewReferencedContent::m_new_content_cache_priority) {
            int priority = 0;
            // A priority that does not resolve keeps the current one.
            if (cvtInteger(group, priority, referenced.new_content_cache_priority)) m_contentCachePriority = priority;
        }
        char* text = nullptr;
        if (!getGenericContentReference(group, &referenced.generic_content_reference, &text)) return false;
        if (!(Storage() ? adoptText(text) : loadAdopted(text))) return false;
    } else {
        return false;
    }
    if (m_data != nullptr) ProcessDataUpdate(reasonSetData, true);
    return true;
}

bool Ingredient::preload() {
    if (isAvailable()) return false;
    return prepare(reasonPreload);
}

bool Ingredient::unload() {
    if (!isAvailable() || isRunning()) return false;
    if (m_clone) return destroy();
    doUnload();
    setAvailable(false);
    issueSyncEvent(MHEG_EVENT_IS_DELETED, nullptr);
    return true;
}

void Ingredient::doUnload() {
    m_request.close();
    delete[] m_loading;
    m_loading = nullptr;
    deallocateData();
}

bool Ingredient::destroy() {
    doUnload();
    if (m_clone && m_group != nullptr) m_group->removeIngredient(this);
    return Root::destroy();
}
