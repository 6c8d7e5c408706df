#include "app/servicelistviews/Tuner.h"

#include "app/servicelistviews/AnyTunerViewPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"

namespace {

bool validType(int type) { return type >= APP_CHANNEL_LIST_ALL && type <= APP_CHANNEL_LIST_TEXT; }

}  // namespace

Tuner::Tuner(AnyTunerManager& tuners, DemoServiceList& list, AnyTunerViewPreferences& preferences)
    : m_tuners(tuners), m_list(list), m_preferences(preferences), m_restrictedRule(tuners), m_filterView(list) {
    // Rule and view k: channel-list type k / 6, favourites list k % 6 - 1; the restricted last.
    for (int type = 0; type < CHANNEL_LIST_TYPES; ++type) {
        for (int favourite = -1; favourite < FAVOURITE_LISTS; ++favourite) {
            m_favouriteRules.emplace_back(new FilteredFavouriteViewMemberRule(favourite, &m_list, static_cast<AppChannelListType>(type)));
        }
    }
    for (int k = 0; k < NUMBER_OF_VIEWS; ++k) m_views.emplace_back(new BuiltServiceListView(m_list));
    m_current = m_views[0].get();
}

Tuner::~Tuner() = default;

BuiltServiceListView* Tuner::view(AppChannelListType type, int list) {
    if (!validType(type) || list < -1 || list >= FAVOURITE_LISTS) return nullptr;
    return m_views[static_cast<size_t>(type * VIEWS_PER_TYPE + list + 1)].get();
}

ServiceListView* Tuner::getAllServicesView() { return view(APP_CHANNEL_LIST_ALL, -1); }

int Tuner::favouriteLists() const { return m_preferences.additionalFavourites() ? FAVOURITE_LISTS : 1; }

int Tuner::getFavouriteList() const {
    const int list = m_preferences.favouritesList();
    return list >= 0 && list < favouriteLists() ? list : 0;
}

bool Tuner::isFavouriteModeOn() const { return m_preferences.favouriteMode(); }

AppChannelListType Tuner::getChannelListType() const {
    const int type = m_preferences.channelListType();
    return validType(type) ? static_cast<AppChannelListType>(type) : APP_CHANNEL_LIST_ALL;
}

BuiltServiceListView* Tuner::getHandleToView(bool favouriteMode, int list, AppChannelListType type, bool tunersFree) {
    BuiltServiceListView* chosen = view(type, favouriteMode ? list : -1);
    if (chosen == nullptr || (favouriteMode && list < 0)) return nullptr;
    if (!tunersFree && !m_override) return m_views[RESTRICTED_VIEW].get();
    return chosen;
}

void Tuner::refreshViews() {
    for (auto& v : m_views) v->clear();
    const int n = m_list.size();
    for (int service = 0; service < n; ++service) {
        const int handle = m_list.handle(service);
        const ServiceType type = m_list.simplifiedServiceType(service);
        for (size_t k = 0; k < m_favouriteRules.size(); ++k) {
            if (m_favouriteRules[k]->isServiceInView(service, handle, type)) m_views[k]->appendService(service);
        }
        if (m_restrictedRule.isServiceInView(service, handle, type)) m_views[RESTRICTED_VIEW]->appendService(service);
    }
    for (auto& v : m_views) v->sortView();
}

void Tuner::makeCurrent(bool favouriteMode, int list, AppChannelListType type) {
    BuiltServiceListView* picked = getHandleToView(favouriteMode, list, type, m_tunersFree);
    BuiltServiceListView* unrestricted = view(type, favouriteMode ? list : -1);
    if (picked == nullptr || picked->isEmpty()) picked = unrestricted;
    if (picked != nullptr) m_current = picked;
}

// The stored choices again; when their view holds no service (a rescan emptied a favourites
// list, say), the channel-list type's view and then the view of all services stand in, without
// changing what is stored.
void Tuner::initialiseViews() {
    refreshViews();
    m_filterView.refresh();
    const bool mode = isFavouriteModeOn();
    const int list = getFavouriteList();
    const AppChannelListType type = getChannelListType();
    if (!view(type, mode ? list : -1)->isEmpty()) {
        makeCurrent(mode, list, type);
    } else if (!view(type, -1)->isEmpty()) {
        makeCurrent(false, list, type);
    } else {
        makeCurrent(false, list, APP_CHANNEL_LIST_ALL);
    }
}

void Tuner::overrideTunerStatus(bool on) {
    m_override = on;
    followTunerState();
}

void Tuner::setTunersFree(bool free) {
    m_tunersFree = free;
    followTunerState();
}

void Tuner::followTunerState() {
    BuiltServiceListView* v = getHandleToView(isFavouriteModeOn(), getFavouriteList(), getChannelListType(), m_tunersFree);
    if (v != nullptr && !v->isEmpty()) m_current = v;
}

bool Tuner::setFavouritesList(int list) {
    if (list < 0 || list >= favouriteLists()) return false;
    const AppChannelListType type = getChannelListType();
    if (view(type, list)->isEmpty()) return false;
    m_preferences.setFavouritesList(list);
    if (isFavouriteModeOn()) makeCurrent(true, list, type);
    return true;
}

bool Tuner::setFavouriteMode(bool on) {
    const int list = getFavouriteList();
    const AppChannelListType type = getChannelListType();
    if (view(type, on ? list : -1)->isEmpty()) return false;
    m_preferences.setFavouriteMode(on);
    makeCurrent(on, list, type);
    return true;
}

bool Tuner::setChannelListType(AppChannelListType type) {
    if (!validType(type)) return false;
    const bool mode = isFavouriteModeOn();
    const int list = getFavouriteList();
    if (view(type, mode ? list : -1)->isEmpty()) return false;
    m_preferences.setChannelListType(type);
    makeCurrent(mode, list, type);
    return true;
}
