// The engine's OIPF objects: see OipfObjects.h.
#include "platform/browser/media/OipfObjects.h"

#include "platform/browser/media/OipfJson.h"
#include "platform/browser/media/OipfNatives.h"
#include "platform/browser/media/Vozed.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The program's functions, resolved when the program has them (weak: a program without them gets
// no back ends and no natives).
namespace VozedFactory {
VozedBackend* requestBackend(VozedBackend::VozedBackendType type, VozedClient* client) __attribute__((weak));
void releaseBackend(VozedBackend* backend) __attribute__((weak));
}  // namespace VozedFactory

extern "C" {
int native_SecurityAllowAccess(const char*, const char*, void*, int*) __attribute__((weak));
int native_ChannelConfigGetChannelList(int*, void***) __attribute__((weak));
int native_ChannelInitialize(void*, OOIF_ChannelData*) __attribute__((weak));
int native_ChannelReleaseHandle(void*) __attribute__((weak));
int native_BroadcastGetProgrammes(void*, int*, void***) __attribute__((weak));
int native_BroadcastAddStreamEventListener(const char*, const char*, int, OOIF_StreamEventListener, void*) __attribute__((weak));
int native_BroadcastRemoveStreamEventListener(const char*, const char*, int) __attribute__((weak));
int native_BroadcastRemoveAllStreamEventListeners(void*) __attribute__((weak));
int native_BroadcastHasStreamEventListener(int) __attribute__((weak));
int native_ProgrammeReleaseHandle(void*) __attribute__((weak));
int native_ProgrammeGetName(void*, const char**) __attribute__((weak));
int native_ProgrammeGetDescription(void*, const char**) __attribute__((weak));
int native_ProgrammeGetStartTime(void*, double*) __attribute__((weak));
int native_ProgrammeGetDuration(void*, double*) __attribute__((weak));
int native_ProgrammeGetChannelID(void*, const char**) __attribute__((weak));
int native_DrmAgentSetListener(OOIF_DrmListener) __attribute__((weak));
int native_DrmAgentCreate(void**, int, const char*) __attribute__((weak));
int native_DrmAgentSendDRMMessage(void*, const char*, const char*, const char*, char**) __attribute__((weak));
int native_DrmAgentReleaseHandle(void*) __attribute__((weak));
int native_ConfigGetPreferredAudioLanguage(const char**) __attribute__((weak));
int native_ConfigGetPreferredSubtitleLanguage(const char**) __attribute__((weak));
int native_ConfigGetCountryId(const char**) __attribute__((weak));
int native_ConfigGetRegionId(double*) __attribute__((weak));
int native_CapabilityHasCapability(const char*, int*) __attribute__((weak));
int native_ParentalControlManagerOnCreate(void*) __attribute__((weak));
int native_ParentalControlGetParentalRatingSchemes(int*, void***) __attribute__((weak));
int native_ParentalRatingSchemeGetName(void*, const char**) __attribute__((weak));
int native_ParentalRatingSchemeGetLength(void*, double*) __attribute__((weak));
int native_ParentalRatingSchemeGetThreshold(void*, void**) __attribute__((weak));
int native_ParentalRatingSchemeIndexOf(void*, const char*, double*) __attribute__((weak));
int native_ParentalRatingGetName(void*, const char**) __attribute__((weak));
int native_ParentalRatingGetScheme(void*, const char**) __attribute__((weak));
int native_ParentalRatingGetValue(void*, double*) __attribute__((weak));
int native_ParentalRatingGetLabels(void*, double*) __attribute__((weak));
int native_ParentalRatingGetRegion(void*, const char**) __attribute__((weak));
int native_ConfigSetParentalControlPIN(const char*, const char*, double*) __attribute__((weak));
int native_ConfigSetParentalControlPINEnable(const char*, int, double*) __attribute__((weak));
int native_ConfigUnlockWithParentalControlPIN(const char*, void*, void*, void*, double*) __attribute__((weak));
int native_ConfigVerifyParentalControlPIN(const char*, double*) __attribute__((weak));
int native_ConfigSetBlockUnrated(const char*, int, double*) __attribute__((weak));
int native_ConfigGetIsPINEntryLocked(int*) __attribute__((weak));
int native_DownloadRegisterDownload(const char*, const char*, void*, void*, const char**) __attribute__((weak));
int native_DownloadGetDownloads(const char*, void*, void*, int*, void***) __attribute__((weak));
int native_DownloadPause(void*, int*) __attribute__((weak));
int native_SchedulerRecord(void*, void*, void*, void**) __attribute__((weak));
int native_SchedulerGetScheduledRecordings(void*, int*, void***) __attribute__((weak));
int native_SchedulerGetRecordings(int*, void***) __attribute__((weak));
int native_CapabilityGetXmlCapabilities(const char**) __attribute__((weak));
int native_CapabilityGetExtraSDVideoDecodes(double*) __attribute__((weak));
int native_CapabilityGetExtraHDVideoDecodes(double*) __attribute__((weak));
int native_SearchManagerSetListener(OOIF_SearchListener) __attribute__((weak));
int native_SearchManagerCreate(void**, int, const char*) __attribute__((weak));
int native_SearchManagerReleaseHandle(void*) __attribute__((weak));
int native_SearchManagerCreateSearch(void*, double, void**) __attribute__((weak));
int native_MetadataSearchReleaseHandle(void*) __attribute__((weak));
int native_SearchCreateQuery(const char*, double, const char*, void**) __attribute__((weak));
int native_QueryReleaseHandle(void*) __attribute__((weak));
int native_QueryAnd(void*, void*, void**) __attribute__((weak));
int native_QueryOr(void*, void*, void**) __attribute__((weak));
int native_QueryNot(void*, void**) __attribute__((weak));
int native_SearchSetQuery(void*, void*) __attribute__((weak));
int native_SearchAddChannelConstraint(void*, void*) __attribute__((weak));
int native_SearchGetId(void*, double*) __attribute__((weak));
int native_SearchGetResult(void*, void**) __attribute__((weak));
int native_SearchFindProgrammesFromStream(void*, void*, int, double, double, int*) __attribute__((weak));
int native_SearchResultsGetResults(void*, double, double, int*) __attribute__((weak));
int native_SearchResultsGetLength(void*, double*) __attribute__((weak));
int native_SearchResultsItem(void*, double, int*, void**) __attribute__((weak));
int native_SearchResultsAbort(void*) __attribute__((weak));
int native_SearchResultsReleaseHandle(void*) __attribute__((weak));
}

namespace {

QuoltTracer s_tracer("platform/browser/media", false);

// The page script: the video/broadcast element's methods, properties and events over the page
// calls "oipf.*"; the host fires events with window.__quoltOipf.fire(id, kind, detail).
const char* const kOipfScript = R"JS(
(function () {
  if (window.__quoltOipf) return;
  function call(name, argument) {
    try {
      var r = window.quoltBridge ? window.quoltBridge.call('oipf.' + name, String(argument === undefined ? '' : argument)) : null;
      return r === undefined ? null : r;
    } catch (e) { return null; }
  }
  function json(name, argument) {
    var t = call(name, argument);
    if (t === null || t === '') return null;
    try { return JSON.parse(t); } catch (e) { return null; }
  }
  function channelList(list) {
    var l = list || [];
    l.item = function (i) { return l[i] || null; };
    l.getChannel = function (ccid) { for (var i = 0; i < l.length; ++i) if (l[i].ccid === ccid) return l[i]; return null; };
    l.getChannelByTriplet = function (onid, tsid, sid) {
      for (var i = 0; i < l.length; ++i) if (l[i].onid === onid && l[i].tsid === tsid && l[i].sid === sid) return l[i];
      return null;
    };
    return l;
  }
  var objects = {};
  function fireOn(o, kind, args, detail) {
    var f = o['on' + kind];
    if (typeof f === 'function') { try { f.apply(o, args); } catch (e) { console.log('oipf: ' + kind + ' handler: ' + e); } }
    var ev = document.createEvent('Event');
    ev.initEvent(kind, false, false);
    for (var k in detail) ev[k] = detail[k];
    o.dispatchEvent(ev);
  }
  function upgrade(o) {
    if (isMedia(o)) { upgradeMedia(o); return; }
    if (!o || o.__quoltOipfVb !== undefined) return;
    if (!o.getAttribute || String(o.getAttribute('type') || '').toLowerCase() !== 'video/broadcast') { upgradeOther(o); return; }
    var id = call('vb.create');
    o.__quoltOipfVb = id || null;
    if (!id) return;
    var vb = {element: o, listeners: [], fullScreen: false};
    objects[id] = vb;
    function vbCall(method, args) { return call('vb', id + ' ' + method + (args === undefined ? '' : ' ' + args)); }
    function done(r) { return r === '1'; }
    function place() {
      if (!objects[id] || vb.fullScreen) return;
      var r = o.getBoundingClientRect();
      vbCall('window', [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)].join(' '));
    }
    vb.place = place;
    Object.defineProperty(o, 'playState', {configurable: true, get: function () {
      var s = parseInt(vbCall('playState'), 10); return isNaN(s) ? 0 : s; }});
    Object.defineProperty(o, 'currentChannel', {configurable: true, get: function () { return json('vb', id + ' current'); }});
    Object.defineProperty(o, 'programmes', {configurable: true, get: function () { return json('vb', id + ' programmes') || []; }});
    Object.defineProperty(o, 'fullScreen', {configurable: true, get: function () { return vb.fullScreen; }});
    o.bindToCurrentChannel = function () { place(); vbCall('bind'); return json('vb', id + ' current'); };
    o.setChannel = function (channel, trickplay, contentAccessDescriptorURL) {
      if (channel === null || channel === undefined) { vbCall('release'); return; }
      place(); vbCall('set', channel.ccid);
    };
    o.nextChannel = function () { vbCall('next'); };
    o.prevChannel = function () { vbCall('prev'); };
    o.stop = function () { vbCall('stop'); };
    o.release = function () { vbCall('release'); };
    o.setFullScreen = function (on) {
      vb.fullScreen = !!on; vbCall('fullscreen', on ? 1 : 0); if (!on) place();
      fireOn(o, 'FullScreenChange', [], {});
    };
    o.setVolume = function (v) { return done(vbCall('volume', v)); };
    o.getComponents = function (type) { return json('vb', id + ' components ' + (type === undefined || type === null ? -1 : type)) || []; };
    o.getCurrentActiveComponents = function (type) {
      return o.getComponents(type).filter(function (c) { return c.active; });
    };
    o.selectComponent = function (c) { return done(vbCall('select', c && c.index !== undefined ? c.index : -1)); };
    o.unselectComponent = function (c) { return done(vbCall('unselect', c && c.index !== undefined ? c.index : -1)); };
    o.getChannelConfig = function () {
      return {channelList: channelList(json('channels')), favouriteLists: null, currentFavouriteList: null};
    };
    // One subscription per stream event object and event: the listeners of the same pair share
    // it (each event is delivered to every listener of its name once), and the last one removed
    // ends it.
    o.addStreamEventListener = function (url, name, listener) {
      if (typeof listener !== 'function') return;
      url = String(url); name = String(name);
      var shared = vb.listeners.filter(function (l) { return l.url === url && l.name === name; })[0];
      if (shared && vbCall('hasse', shared.id) !== '1') {
        // The receiver ended that subscription by itself (its stream event object was not
        // available): its listeners hear nothing more, and this one subscribes afresh.
        vb.listeners = vb.listeners.filter(function (l) { return l.id !== shared.id; });
        shared = undefined;
      }
      if (shared) { vb.listeners.push({id: shared.id, url: url, name: name, listener: listener}); return; }
      // The host gives the subscription its listener id, unique among every window's (the
      // natives keep one list for all); 0 when refused.
      var lid = Number(vbCall('addse', encodeURIComponent(url) + ' ' + encodeURIComponent(name)));
      if (lid > 0) vb.listeners.push({id: lid, url: url, name: name, listener: listener});
    };
    o.removeStreamEventListener = function (url, name, listener) {
      for (var i = 0; i < vb.listeners.length; ++i) {
        var l = vb.listeners[i];
        if (l.url === String(url) && l.name === String(name) && l.listener === listener) {
          vb.listeners.splice(i, 1);
          if (!vb.listeners.some(function (k) { return k.id === l.id; }))
            vbCall('removese', l.id + ' ' + encodeURIComponent(l.url) + ' ' + encodeURIComponent(l.name));
          return;
        }
      }
    };
    if (window.ResizeObserver) new ResizeObserver(function () { place(); }).observe(o);
    new MutationObserver(function () { place(); vbCall('visible', getComputedStyle(o).visibility === 'hidden' ? 0 : 1); })
      .observe(o, {attributes: true, attributeFilter: ['style', 'class', 'width', 'height']});
  }
  function upgradeOther(o) {
    if (!o || o.__quoltOipfOther !== undefined || !o.getAttribute) return;
    var type = String(o.getAttribute('type') || '').toLowerCase();
    if (avTypes.indexOf(type) >= 0) { upgradeAv(o); return; }
    if (type === 'application/oipfdrmagent') {
      var id = call('drm.create');
      o.__quoltOipfOther = id || null;
      if (!id) return;
      objects[id] = {element: o, kind: 'drm'};
      o.sendDRMMessage = function (msgType, msg, system) {
        var sent = call('drm', id + ' ' + encodeURIComponent(msgType) + ' ' + encodeURIComponent(msg) + ' ' + encodeURIComponent(system));
        return sent ? sent : null;
      };
    } else if (type === 'application/oipfconfiguration') {
      o.__quoltOipfOther = 0;
      Object.defineProperty(o, 'configuration', {configurable: true, get: function () { return json('config') || {}; }});
      Object.defineProperty(o, 'localSystem', {configurable: true, get: function () { return {}; }});
    } else if (type === 'application/oipfparentalcontrolmanager') {
      o.__quoltOipfOther = 0;
      Object.defineProperty(o, 'parentalRatingSchemes', {configurable: true, get: function () {
        var list = json('parental.schemes') || [];
        list.forEach(function (scheme, i) {
          scheme.item = function (n) { return null; };
          scheme.indexOf = function (ratingId) { var r = parseInt(call('parental.indexOf', i + ' ' + ratingId), 10); return isNaN(r) ? -1 : r; };
        });
        list.item = function (i) { return list[i] || null; };
        list.getParentalRatingScheme = function (name) {
          for (var i = 0; i < list.length; ++i) if (list[i].name === name) return list[i];
          return null;
        };
        return list;
      }});
      var pin = function (what, a, b) {
        var r = parseInt(call('parental.pin', what + ' ' + encodeURIComponent(a === undefined ? '' : a) + ' ' +
                              encodeURIComponent(b === undefined ? '' : b)), 10);
        return isNaN(r) ? 1 : r;
      };
      o.setParentalControlPIN = function (oldPin, newPin) { return pin('set', oldPin, newPin); };
      o.unlockWithParentalControlPIN = function (p, target) { return pin('unlock', p); };
      o.verifyParentalControlPIN = function (p) { return pin('verify', p); };
      o.setParentalControlPINEnable = function (p, enable) { return pin('enable', p); };
      o.setBlockUnrated = function (p, block) { return pin('block', p); };
      o.getParentalControlPINEnable = function () { return true; };
      Object.defineProperty(o, 'isPINEntryLocked', {configurable: true, get: function () { return call('parental.locked') === '1'; }});
    } else if (type === 'application/oipfdownloadmanager') {
      o.__quoltOipfOther = 0;
      o.registerDownload = function () { return call('dl.register') || null; };
      o.registerDownloadURL = function () { return call('dl.register') || null; };
      o.getDownloads = function (id) { return json('dl.list', id === undefined ? '' : id) || []; };
      o.createFilteredList = function () { return json('dl.list') || []; };
      o.pause = function () { return call('dl.op') === '1'; };
      o.resume = function () { return call('dl.op') === '1'; };
      o.remove = function () { return call('dl.op') === '1'; };
    } else if (type === 'application/oipfrecordingscheduler') {
      o.__quoltOipfOther = 0;
      if (call('rec.create') !== '1') return;
      o.record = function () { return call('rec.record') || null; };
      o.recordAt = function () { return call('rec.record') || null; };
      o.getScheduledRecordings = function () { return json('rec.scheduled') || []; };
      Object.defineProperty(o, 'recordings', {configurable: true, get: function () { return json('rec.recordings') || []; }});
      o.remove = function () {};
    } else if (type === 'application/oipfsearchmanager') {
      var sid = call('search.create');
      o.__quoltOipfOther = sid || null;
      if (!sid) return;
      objects[sid] = {element: o, kind: 'search', searches: {}};
      var sCall = function (method, args) { return call('search', sid + ' ' + method + (args === undefined ? '' : ' ' + args)); };
      var makeQuery = function (qid) {
        if (!qid) return null;
        var q = {__id: qid};
        q.and = function (other) { return other && other.__id ? makeQuery(sCall('and', qid + ' ' + other.__id)) : null; };
        q.or = function (other) { return other && other.__id ? makeQuery(sCall('or', qid + ' ' + other.__id)) : null; };
        q.not = function () { return makeQuery(sCall('not', qid)); };
        return q;
      };
      o.createSearch = function (target) {
        var id = sCall('search', target === undefined ? 1 : Number(target));
        if (!id) return null;
        var result = [];
        var s = {searchTarget: target === undefined ? 1 : Number(target), result: result, __id: id};
        result.item = function (i) { return result[i] || null; };
        result.totalSize = 0;
        result.offset = 0;
        result.getResults = function (offset, count) { result.offset = offset || 0; return sCall('results', id + ' ' + (offset || 0) + ' ' + (count || 0)) === '1'; };
        result.abort = function () { sCall('abort', id); };
        result.update = function () {};
        s.createQuery = function (field, comparison, value) {
          return makeQuery(sCall('query', encodeURIComponent(field) + ' ' + Number(comparison) + ' ' + encodeURIComponent(String(value))));
        };
        s.setQuery = function (q) { if (q && q.__id) sCall('setquery', id + ' ' + q.__id); };
        s.addChannelConstraint = function (channel) { if (channel && channel.ccid) sCall('constrain', id + ' ' + channel.ccid); };
        s.findProgrammesFromStream = function (channel, startTime, count) {
          if (!channel || !channel.ccid) return;
          sCall('stream', id + ' ' + channel.ccid + ' ' + (startTime === undefined || startTime === null ? -1 : Number(startTime)) + ' ' + (count || 0));
        };
        objects[sid].searches[id] = s;
        return s;
      };
    } else if (type === 'application/oipfcapabilities') {
      o.__quoltOipfOther = 0;
      Object.defineProperty(o, 'xmlCapabilities', {configurable: true, get: function () {
        var t = call('caps.xml'); return t ? new DOMParser().parseFromString(t, 'text/xml') : null; }});
      Object.defineProperty(o, 'extraSDVideoDecodes', {configurable: true, get: function () { return parseInt(call('caps.sd'), 10) || 0; }});
      Object.defineProperty(o, 'extraHDVideoDecodes', {configurable: true, get: function () { return parseInt(call('caps.hd'), 10) || 0; }});
      o.hasCapability = function (name) { return call('caps.has', name) === '1'; };
    }
  }
  // The A/V control object: its back end plays the element's data through the receiver's media
  // player; play states as the OIPF numbers them (0 stopped, 1 playing, 2 paused, 3 connecting,
  // 4 buffering, 5 finished, 6 error), positions and times in milliseconds.
  var avTypes = ['video/mp4', 'video/mpeg', 'video/mpeg4', 'video/h264'];
  function applyState(av, state, error, seq) {
    if (isNaN(state) || isNaN(seq) || seq <= (av.seq || 0)) return;
    av.seq = seq;
    if (state === av.state) return;
    av.state = state;
    av.error = state === 6 ? error : undefined;
    fireOn(av.element, 'PlayStateChange', [state], {state: state, error: error});
  }
  function upgradeAv(o) {
    var id = call('av.create');
    o.__quoltOipfOther = id || null;
    if (!id) return;
    var av = {element: o, kind: 'av', state: 0, speed: 0, error: undefined, fullScreen: false, data: ''};
    objects[id] = av;
    // Each answer ends with the object's play state and its change count: a change the call made
    // reaches the page at once, and an event of an older change that comes later is dropped.
    function avCall(method, args) {
      var r = call('av', id + ' ' + method + (args === undefined ? '' : ' ' + args));
      if (r === null) return null;
      var tail = r.lastIndexOf(' '), before = r.lastIndexOf(' ', tail - 1);
      if (tail < 0 || before < 0) return r;
      applyState(av, parseInt(r.slice(before + 1, tail), 10), 0, parseInt(r.slice(tail + 1), 10));
      return r.slice(0, before);
    }
    function place() {
      if (!objects[id] || av.fullScreen) return;
      var r = o.getBoundingClientRect();
      avCall('window', [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)].join(' '));
    }
    function setData(url) {
      av.data = url === null || url === undefined ? '' : String(url);
      var absolute = av.data;
      try { if (av.data) absolute = new URL(av.data, document.baseURI).href; } catch (e) {}
      place();
      avCall('data', encodeURIComponent(absolute));
    }
    Object.defineProperty(o, 'data', {configurable: true, get: function () { return av.data; }, set: setData});
    Object.defineProperty(o, 'playState', {configurable: true, get: function () { return av.state; }});
    Object.defineProperty(o, 'speed', {configurable: true, get: function () { return av.state === 1 ? av.speed : 0; }});
    Object.defineProperty(o, 'error', {configurable: true, get: function () { return av.error; }});
    Object.defineProperty(o, 'playPosition', {configurable: true, get: function () {
      var p = parseInt(avCall('position'), 10); return isNaN(p) ? 0 : p; }});
    Object.defineProperty(o, 'playTime', {configurable: true, get: function () {
      var t = parseInt(avCall('duration'), 10); return isNaN(t) ? undefined : t; }});
    Object.defineProperty(o, 'fullScreen', {configurable: true, get: function () { return av.fullScreen; }});
    o.play = function (speed) {
      var s = speed === undefined ? 1 : Number(speed);
      if (isNaN(s)) return false;
      place();
      if (avCall('play', s) !== '1') return false;
      if (s !== 0) av.speed = s;
      return true;
    };
    o.stop = function () { return avCall('stop') === '1'; };
    o.seek = function (position) { return avCall('seek', Math.round(Number(position) || 0)) === '1'; };
    o.setFullScreen = function (on) {
      av.fullScreen = !!on; avCall('fullscreen', on ? 1 : 0); if (!on) place();
      fireOn(o, 'FullScreenChange', [], {});
    };
    o.setVolume = function (v) { return avCall('volume', v) === '1'; };
    o.queue = function () { return false; };
    o.getComponents = function (type) {
      var t = avCall('components', type === undefined || type === null ? -1 : type);
      try { return JSON.parse(t) || []; } catch (e) { return []; }
    };
    o.getCurrentActiveComponents = function (type) {
      return o.getComponents(type).filter(function (c) { return c.active; });
    };
    o.selectComponent = function (c) { return avCall('select', c && c.index !== undefined ? c.index : -1) === '1'; };
    o.unselectComponent = function (c) { return avCall('unselect', c && c.index !== undefined ? c.index : -1) === '1'; };
    if (window.ResizeObserver) new ResizeObserver(function () { place(); }).observe(o);
    var initial = o.getAttribute('data');
    if (initial) setData(initial);
  }
  // HTML5 media elements. WebKit's own playback is off, so a page's <video> and <audio> are plain
  // elements: each gets the media element's methods, properties and events here, over a media
  // back end of type 0 that plays its source through the receiver's media player. The back end is
  // asked for at the element's first load (a source given, load() or play()), not when the element
  // is made, since a new media back end stops the one before it. Times in seconds.
  function isMedia(o) { return !!o && (o.tagName === 'VIDEO' || o.tagName === 'AUDIO'); }
  var MEDIA_ERR_NETWORK = 2, MEDIA_ERR_SRC_NOT_SUPPORTED = 4;
  function upgradeMedia(o) {
    if (!o || o.__quoltOipfMedia !== undefined) return;
    var me = {element: o, kind: 'me', id: null, paused: true, ended: false, seeking: false, duration: NaN, readyState: 0,
              networkState: 0, error: null, src: '', rate: 1, volume: 1, muted: false, position: 0, startAt: null,
              promises: [], ticker: null, shown: false, echo: false};
    o.__quoltOipfMedia = me;
    // The muted attribute is the element's default: muted from the start when it is there.
    me.muted = o.hasAttribute('muted');
    function fireEvent(name) {
      var e = document.createEvent('Event');
      e.initEvent(name, false, false);
      o.dispatchEvent(e);
    }
    function meCall(method, args) {
      return me.id ? call('me', me.id + ' ' + method + (args === undefined ? '' : ' ' + args)) : null;
    }
    function settle(error) {
      var waiting = me.promises;
      me.promises = [];
      waiting.forEach(function (p) { if (error) p.reject(new DOMException(error[1], error[0])); else p.resolve(); });
    }
    // 'playing' once per start: the player's report of a resumed play may follow the page's own.
    function playing() {
      if (me.shown) return;
      me.shown = true;
      fireEvent('playing');
      tick(true);
      settle(null);
    }
    function tick(on) {
      if (!on) me.shown = false;
      if (me.ticker) { clearInterval(me.ticker); me.ticker = null; }
      if (on) me.ticker = setInterval(function () { fireEvent('timeupdate'); }, 250);
    }
    // The video's place in the page's pixels, sent when it moved (a new back end has none yet).
    function place() {
      if (!me.id || o.tagName !== 'VIDEO') return;
      var r = o.getBoundingClientRect();
      var where = [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)].join(' ');
      if (r.width > 0 && r.height > 0 && where !== me.placed && meCall('window', where) === '1') me.placed = where;
    }
    // The source: the src attribute, else the first <source> child of a type the player may play.
    function chosenSource() {
      var src = o.getAttribute('src');
      if (src === null) {
        var children = o.getElementsByTagName('source');
        for (var i = 0; i < children.length && src === null; ++i) {
          var type = children[i].getAttribute('type');
          if (children[i].getAttribute('src') && (!type || o.canPlayType(type) !== '')) src = children[i].getAttribute('src');
        }
      }
      if (!src) return '';
      try { return new URL(src, document.baseURI).href; } catch (e) { return src; }
    }
    // Whether there is a source to choose from (without asking the player of their types).
    function hasSource() {
      if (o.getAttribute('src')) return true;
      var children = o.getElementsByTagName('source');
      for (var i = 0; i < children.length; ++i) if (children[i].getAttribute('src')) return true;
      return false;
    }
    // The volume the player is given: none while muted.
    function sound() { meCall('volume', me.muted ? 0 : me.volume); }
    function fail(code, network) {
      me.error = {code: code, message: ''};
      me.networkState = network;
      me.paused = true;
      tick(false);
      fireEvent('error');
      settle(['NotSupportedError', 'The media could not be played']);
    }
    function load() {
      var had = me.src !== '' || me.readyState > 0;
      tick(false);
      settle(['AbortError', 'The load was replaced']);
      if (me.id && !me.paused) meCall('stop');
      me.src = chosenSource();
      me.paused = true; me.ended = false; me.seeking = false; me.error = null; me.duration = NaN;
      // A start time the page set before the metadata stays for the new source (a page sets src
      // and then currentTime in one go, before this load runs).
      me.readyState = 0; me.position = 0; me.shown = false; me.echo = false;
      if (had) fireEvent('emptied');
      if (!me.src) { me.networkState = 3; return; }
      if (!me.id) {
        var id = call('me.create');
        if (!id) { fail(MEDIA_ERR_SRC_NOT_SUPPORTED, 3); return; }
        me.id = id;
        me.placed = null;
        objects[id] = me;
        if (o.hasAttribute('loop')) meCall('loop', 2147483647);
      }
      me.networkState = 2;
      fireEvent('loadstart');
      if (meCall('data', encodeURIComponent(me.src)) !== '1') { fail(MEDIA_ERR_SRC_NOT_SUPPORTED, 3); return; }
      me.networkState = 1;
      if (me.muted || me.volume !== 1) sound();
      place();
      if (o.hasAttribute('autoplay')) o.play();
    }
    me.release = function () {
      if (!me.id) return;
      var wasPlaying = !me.paused;
      tick(false);
      delete objects[me.id];
      call('me.drop', me.id);
      me.id = null;
      me.paused = true;
      settle(['AbortError', 'The element left the page']);
      if (wasPlaying) fireEvent('pause');
    };
    // The back end's events (the event numbers of its client).
    me.heard = function (d) {
      switch (d.event) {
        case 4:  // duration changed
          var seconds = d.infinite ? Infinity : d.seconds;
          if (seconds === null || seconds === me.duration) break;
          me.duration = seconds;
          fireEvent('durationchange');
          if (me.readyState < 1) { me.readyState = 1; fireEvent('loadedmetadata'); }
          break;
        case 20:  // details known
          if (me.readyState < 1) { me.readyState = 1; fireEvent('loadedmetadata'); }
          break;
        case 24:  // started or buffering (or the echo of a play from the pause: no wait)
          if (me.echo) { me.echo = false; break; }
          if (!me.paused && me.readyState >= 3) { me.readyState = 2; tick(false); fireEvent('waiting'); }
          break;
        case 25:  // playing
          me.echo = false;
          if (me.readyState < 2) { me.readyState = 2; fireEvent('loadeddata'); }
          if (me.readyState < 4) { me.readyState = 4; fireEvent('canplay'); fireEvent('canplaythrough'); }
          if (me.startAt !== null) { var at = me.startAt; me.startAt = null; o.currentTime = at; }
          if (!me.paused) playing();
          break;
        case 7:  // position changed: a seek done
          if (me.seeking) { me.seeking = false; fireEvent('timeupdate'); fireEvent('seeked'); }
          break;
        case 3:  // finished
          var wasPlaying = !me.paused;
          me.ended = true; me.paused = true; me.position = isFinite(me.duration) ? me.duration : me.position;
          tick(false);
          fireEvent('timeupdate');
          if (wasPlaying) fireEvent('pause');
          fireEvent('ended');
          break;
        case 26:  // stopped: another media object took the player over
          if (me.paused) break;
          me.paused = true;
          tick(false);
          fireEvent('pause');
          settle(['AbortError', 'Another media object plays']);
          break;
        case 22: fail(MEDIA_ERR_NETWORK, 1); break;
        case 6: fail(MEDIA_ERR_SRC_NOT_SUPPORTED, 3); break;
      }
    };
    function reflect(name, attribute) {
      Object.defineProperty(o, name, {configurable: true, get: function () { return o.hasAttribute(attribute); },
        set: function (on) { if (on) o.setAttribute(attribute, ''); else o.removeAttribute(attribute); }});
    }
    reflect('autoplay', 'autoplay');
    reflect('controls', 'controls');
    reflect('loop', 'loop');
    reflect('defaultMuted', 'muted');
    Object.defineProperty(o, 'src', {configurable: true, get: function () {
      var v = o.getAttribute('src');
      if (!v) return '';
      try { return new URL(v, document.baseURI).href; } catch (e) { return v; }
    }, set: function (v) { o.setAttribute('src', String(v)); }});
    Object.defineProperty(o, 'preload', {configurable: true, get: function () { return o.getAttribute('preload') || 'auto'; },
      set: function (v) { o.setAttribute('preload', String(v)); }});
    Object.defineProperty(o, 'currentSrc', {configurable: true, get: function () { return me.src; }});
    Object.defineProperty(o, 'paused', {configurable: true, get: function () { return me.paused; }});
    Object.defineProperty(o, 'ended', {configurable: true, get: function () { return me.ended; }});
    Object.defineProperty(o, 'seeking', {configurable: true, get: function () { return me.seeking; }});
    Object.defineProperty(o, 'duration', {configurable: true, get: function () { return me.duration; }});
    Object.defineProperty(o, 'readyState', {configurable: true, get: function () { return me.readyState; }});
    Object.defineProperty(o, 'networkState', {configurable: true, get: function () { return me.networkState; }});
    Object.defineProperty(o, 'error', {configurable: true, get: function () { return me.error; }});
    Object.defineProperty(o, 'currentTime', {configurable: true, get: function () {
      if (me.startAt !== null) return me.startAt;
      if (!me.id || me.ended || me.readyState < 1) return me.position;
      var ms = parseInt(meCall('position'), 10);
      if (!isNaN(ms)) me.position = ms / 1000;
      return me.position;
    }, set: function (v) {
      var t = Number(v);
      if (!isFinite(t)) throw new TypeError('The time is not a finite number');
      if (t < 0) t = 0;
      if (!me.id || me.readyState < 1) { me.startAt = t; return; }
      me.ended = false;
      me.seeking = true;
      fireEvent('seeking');
      var r = meCall('seek', t);
      // 3: not yet (the duration is not known): carried out once it plays.
      if (r === '3') { me.seeking = false; me.startAt = t; }
      else if (r !== '1') { me.seeking = false; fireEvent('seeked'); }
      else me.position = t;
    }});
    Object.defineProperty(o, 'playbackRate', {configurable: true, get: function () { return me.rate; }, set: function (v) {
      var r = Number(v);
      if (!isFinite(r) || r === me.rate) return;
      me.rate = r;
      meCall('rate', r);
      fireEvent('ratechange');
    }});
    Object.defineProperty(o, 'defaultPlaybackRate', {configurable: true, get: function () { return 1; }, set: function () {}});
    Object.defineProperty(o, 'volume', {configurable: true, get: function () { return me.volume; }, set: function (v) {
      var n = Number(v);
      if (!(n >= 0 && n <= 1)) throw new RangeError('The volume is outside 0 to 1');
      if (n === me.volume) return;
      me.volume = n;
      sound();
      fireEvent('volumechange');
    }});
    Object.defineProperty(o, 'muted', {configurable: true, get: function () { return me.muted; }, set: function (v) {
      if (!!v === me.muted) return;
      me.muted = !!v;
      sound();
      fireEvent('volumechange');
    }});
    Object.defineProperty(o, 'buffered', {configurable: true, get: function () { return ranges(); }});
    Object.defineProperty(o, 'seekable', {configurable: true, get: function () { return ranges(); }});
    function ranges() {
      var end = isFinite(me.duration) ? me.duration : 0;
      var list = me.readyState > 0 && end > 0 ? [[0, end]] : [];
      return {length: list.length, start: function (i) { return list[i][0]; }, end: function (i) { return list[i][1]; }};
    }
    o.canPlayType = function (type) {
      var answer = call('me.canplay', encodeURIComponent(String(type)));
      return answer === '1' ? (String(type).indexOf('codecs') >= 0 ? 'probably' : 'maybe') : '';
    };
    o.load = function () { load(); };
    o.play = function () {
      // After an error the source is loaded again: a page retries with play() alone.
      if (!me.id || me.networkState === 3 || me.error) load();
      return new Promise(function (resolve, reject) {
        if (!me.id || me.error) { reject(new DOMException('No source the player can play', 'NotSupportedError')); return; }
        var restart = me.ended;
        if (restart) { me.ended = false; me.position = 0; }
        var wasPaused = me.paused;
        place();
        // Played on from a pause, the player reports "started" for the play call itself.
        me.echo = wasPaused && me.readyState >= 3 && !restart;
        if (meCall('play', me.rate) !== '1') {
          fail(MEDIA_ERR_SRC_NOT_SUPPORTED, 3);
          reject(new DOMException('The player refused the media', 'NotSupportedError'));
          return;
        }
        me.paused = false;
        me.promises.push({resolve: resolve, reject: reject});
        if (wasPaused) fireEvent('play');
        if (me.readyState >= 3 && !restart) playing();
      });
    };
    o.pause = function () {
      if (!me.id) load();
      if (me.paused) return;
      meCall('pause');
      me.paused = true;
      tick(false);
      fireEvent('timeupdate');
      fireEvent('pause');
      settle(['AbortError', 'The play was paused']);
    };
    o.setFullScreen = function (on) { meCall('fullscreen', on ? 1 : 0); me.placed = null; if (!on) place(); };
    new MutationObserver(function () {
      if (o.getAttribute('src') !== null && chosenSource() !== me.src) load();
      if (me.id) meCall('loop', o.hasAttribute('loop') ? 2147483647 : 0);
    }).observe(o, {attributes: true, attributeFilter: ['src', 'loop']});
    if (window.ResizeObserver) new ResizeObserver(function () { place(); }).observe(o);
    // As a media element's own load, after the script that made the element has run.
    if (hasSource()) setTimeout(function () { if (!me.id && hasSource()) load(); }, 0);
  }
  function drop(o) {
    if (isMedia(o)) { if (o.__quoltOipfMedia) o.__quoltOipfMedia.release(); return; }
    var id = o && (o.__quoltOipfVb || o.__quoltOipfOther);
    if (!id || !objects[id]) return;
    var kind = objects[id].kind === 'drm' ? 'drm' : objects[id].kind === 'av' ? 'av' : objects[id].kind === 'search' ? 'search' : 'vb';
    delete objects[id];
    call(kind + '.drop', id);
  }
  function scan(root, f) {
    if (root.tagName === 'OBJECT' || isMedia(root)) f(root);
    if (!root.getElementsByTagName) return;
    ['object', 'video', 'audio'].forEach(function (tag) {
      var all = root.getElementsByTagName(tag);
      for (var i = 0; i < all.length; ++i) f(all[i]);
    });
  }
  window.__quoltOipf = {
    fire: function (id, kind, detail) {
      var vb = objects[id];
      if (!vb) return;
      var o = vb.element;
      if (kind === 'Media' && vb.kind === 'me') vb.heard(detail);
      else if (kind === 'PlayStateChange' && vb.kind === 'av') applyState(vb, detail.state, detail.error, detail.seq);
      else if (kind === 'PlayStateChange') fireOn(o, kind, [detail.state, detail.error], detail);
      else if (kind === 'ChannelChangeSucceeded') fireOn(o, kind, [detail.channel], detail);
      else if (kind === 'ChannelChangeError') fireOn(o, kind, [detail.channel, detail.errorState], detail);
      else if (kind === 'ProgrammesChanged') fireOn(o, kind, [], detail);
      else if (kind === 'MetadataSearch') {
        var s = vb.searches && vb.searches[detail.search];
        if (!s) return;
        if (detail.state === 0) {
          s.result.length = 0;
          for (;;) {
            var items = JSON.parse(call('search', o.__quoltOipfOther + ' items ' + detail.search + ' ' + s.result.length) || 'null') || [];
            if (!items.length) break;
            items.forEach(function (p) { s.result.push(p); });
          }
          s.result.totalSize = s.result.length;
        }
        fireOn(o, kind, [s, detail.state], {search: s, state: detail.state});
      }
      else if (kind === 'DRMMessageResult') fireOn(o, kind, [detail.msgID, detail.resultMsg, detail.resultCode], detail);
      else if (kind === 'StreamEvent') {
        // Only the listeners of the subscription that heard it: another stream event object's
        // listeners of the same event name have their own.
        vb.listeners.slice().forEach(function (l) {
          if (l.id !== detail.listener) return;
          try { l.listener({name: detail.name, data: detail.data, text: detail.text, status: detail.status}); }
          catch (e) { console.log('oipf: stream event listener: ' + e); }
        });
      }
    },
    objectOf: function (id) { return objects[id] ? objects[id].element : null; }
  };
  new MutationObserver(function (changes) {
    changes.forEach(function (c) {
      if (c.type === 'attributes') { upgrade(c.target); return; }
      c.addedNodes.forEach(function (n) { scan(n, upgrade); });
      c.removedNodes.forEach(function (n) { scan(n, function (o) { if (!o.isConnected) drop(o); }); });
    });
  }).observe(document, {childList: true, subtree: true, attributes: true, attributeFilter: ['type']});
  document.addEventListener('DOMContentLoaded', function () { scan(document, upgrade); });
  // An object made by script gets its methods as soon as its type is set (not only when the
  // observer hears of it later).
  var make = document.createElement;
  document.createElement = function (tag) {
    var e = make.apply(document, arguments);
    var lower = String(tag).toLowerCase();
    if (lower === 'video' || lower === 'audio') upgradeMedia(e);
    if (lower === 'object') {
      var set = e.setAttribute;
      e.setAttribute = function (name, value) {
        set.call(e, name, value);
        if (String(name).toLowerCase() === 'type') upgrade(e);
      };
    }
    return e;
  };
  // WebKit keeps its own Audio constructor with media off (its element would not reach the
  // player): new Audio() makes the plain element, as document.createElement does.
  window.Audio = function (src) {
    var a = document.createElement('audio');
    a.preload = 'auto';
    if (src !== undefined) a.src = src;
    return a;
  };
  window.addEventListener('pagehide', function () { for (var id in objects) drop(objects[id].element); });
})();
)JS";

using oipf::jsonNumber;
using oipf::jsonText;

std::string originOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url.substr(0, url.find(':') + 1);
    size_t end = url.find('/', scheme + 3);
    return end == std::string::npos ? url : url.substr(0, end);
}

// The components a back end listed last, which the page selects by their place in the list; the
// library lets each go when the next list comes or the object goes.
struct ComponentList {
    std::vector<VozedBackend::AVComponent*> components;
    ~ComponentList() { clear(); }
    void clear() {
        for (VozedBackend::AVComponent* c : components) c->libraryRelease();
        components.clear();
    }
    // The list of the back end's getComponents, as the page's objects of the kind asked for (-1:
    // every kind).
    template <typename Backend>
    std::string read(Backend& backend, int kind);
    VozedBackend::AVComponent* at(int index) const {
        return index >= 0 && size_t(index) < components.size() ? components[size_t(index)] : nullptr;
    }
};

struct VbObject;

class VbClient : public VozedClient {
public:
    explicit VbClient(VbObject& object) : m_object(object) {}
    int event(VozedEvent* event) override;

private:
    VbObject& m_object;
};

struct VbObject {
    int id = 0;
    GOGI_DavedWindow* window = nullptr;
    VozedVideoBroadcastBackend* backend = nullptr;
    VbClient client{*this};
    ComponentList components;
};

struct AvObject;

class AvClient : public VozedClient {
public:
    explicit AvClient(AvObject& object) : m_object(object) {}
    int event(VozedEvent* event) override;

private:
    AvObject& m_object;
};

// A page's A/V control object and the state it reports, which the back end's events move; or a
// page's media element (element: a back end of type 0), whose page script keeps its own state
// from the back end's events.
struct AvObject {
    enum State { STOPPED = 0, PLAYING = 1, PAUSED = 2, CONNECTING = 3, BUFFERING = 4, FINISHED = 5, ERROR = 6 };
    int id = 0;
    bool element = false;
    GOGI_DavedWindow* window = nullptr;
    VozedMediaBackend* backend = nullptr;
    AvClient client{*this};
    bool initialised = false;
    int state = STOPPED;
    int changes = 0;  // state changes so far
    ComponentList components;
};

// A page's DRM agent, with the ids of the messages it sent that wait for their result (a result
// names the native agent and the message: a later agent at a dropped one's address never sent
// that message, so it does not get the answer).
struct DrmAgent {
    int id = 0;
    GOGI_DavedWindow* window = nullptr;
    void* agent = nullptr;
    std::set<std::string> awaiting;
};

// A page's search manager: its searches and the queries the page made, by the ids the page
// holds.
struct SearchManager {
    int id = 0;
    GOGI_DavedWindow* window = nullptr;
    void* manager = nullptr;
    std::map<int, void*> searches;
    std::map<int, void*> queries;
};

struct Host {
    GOGI_Daved* engine = nullptr;
    std::map<int, SearchManager*> searchManagers;
    std::map<int, VbObject*> objects;
    std::map<int, AvObject*> avObjects;
    std::map<int, DrmAgent*> agents;
    int nextId = 1;
    int nextStreamListener = 1;  // the natives' listener ids, one list for every window's objects
};

Host* g_host = nullptr;

// The handle the natives know an object by: its number, never reused, so that a late call for a
// dropped object finds nothing (not a new object at the old one's address).
void* handleOf(const VbObject& object) { return reinterpret_cast<void*>(intptr_t(object.id)); }

VbObject* objectOfHandle(void* handle) {
    if (!g_host) return nullptr;
    auto found = g_host->objects.find(int(reinterpret_cast<intptr_t>(handle)));
    return found == g_host->objects.end() ? nullptr : found->second;
}

VozedVideoBroadcastBackend* backendOfHandle(void* handle) {
    VbObject* object = objectOfHandle(handle);
    return object ? object->backend : nullptr;
}

// The channel of a channel handle as the page's object (null when the natives give none).
std::string channelJson(void* channel) {
    if (!native_ChannelInitialize) return "null";
    OOIF_ChannelData data = {};
    if (native_ChannelInitialize(channel, &data) != 0) return "null";
    std::string out = "{\"channelType\":" + std::to_string(data.channelType) + ",\"ccid\":" + jsonText(data.ccid) +
                      ",\"idType\":" + std::to_string(data.idType) + ",\"onid\":" + jsonNumber(data.onid) +
                      ",\"tsid\":" + jsonNumber(data.tsid) + ",\"sid\":" + jsonNumber(data.sid) +
                      ",\"name\":" + jsonText(data.name) + ",\"longName\":" + jsonText(data.second) + "}";
    std::free(data.ccid);
    std::free(data.name);
    std::free(data.second);
    return out;
}

std::string channelListJson() {
    int count = 0;
    void** channels = nullptr;
    if (!native_ChannelConfigGetChannelList || native_ChannelConfigGetChannelList(&count, &channels) != 0) return "[]";
    std::string out = "[";
    for (int i = 0; i < count && channels; ++i) {
        if (i) out += ",";
        out += channelJson(channels[i]);
        if (native_ChannelReleaseHandle) native_ChannelReleaseHandle(channels[i]);
    }
    std::free(channels);
    return out + "]";
}

// A programme handle as the page's programme object; the handle is given back.
std::string programmeJson(void* p) {
    const char* name = nullptr;
    const char* description = nullptr;
    const char* channel = nullptr;
    double start = 0, duration = 0;
    if (native_ProgrammeGetName) native_ProgrammeGetName(p, &name);
    if (native_ProgrammeGetDescription) native_ProgrammeGetDescription(p, &description);
    if (native_ProgrammeGetStartTime) native_ProgrammeGetStartTime(p, &start);
    if (native_ProgrammeGetDuration) native_ProgrammeGetDuration(p, &duration);
    if (native_ProgrammeGetChannelID) native_ProgrammeGetChannelID(p, &channel);
    // The natives give the channel's id in decimal; the page names channels by their ccid, which
    // a page compares a programme's channelID with.
    const std::string ccid = channel != nullptr ? "ccid:" + std::string(channel) : std::string();
    const std::string out = "{\"name\":" + jsonText(name) + ",\"description\":" + jsonText(description) +
                            ",\"startTime\":" + jsonNumber(start) + ",\"duration\":" + jsonNumber(duration) +
                            ",\"channelID\":" + jsonText(channel != nullptr ? ccid.c_str() : nullptr) + "}";
    if (native_ProgrammeReleaseHandle) native_ProgrammeReleaseHandle(p);
    return out;
}

std::string programmesJson(VbObject& object) {
    int count = 0;
    void** programmes = nullptr;
    if (!native_BroadcastGetProgrammes || native_BroadcastGetProgrammes(handleOf(object), &count, &programmes) != 0) return "[]";
    std::string out = "[";
    for (int i = 0; i < count && programmes; ++i) {
        if (i) out += ",";
        out += programmeJson(programmes[i]);
    }
    std::free(programmes);
    return out + "]";
}

template <typename Object>
void fire(Object& object, const char* kind, const std::string& detail) {
    const std::string script = "window.__quoltOipf && window.__quoltOipf.fire(" + std::to_string(object.id) + ", '" + kind +
                               "', " + detail + ");";
    if (op_execute_atvef_javascript(object.window, script.c_str()) != 0)
        trace_output(&s_tracer, 3, 1, 0, trace_string("object %d: %s for a window that has gone: dropped\n", object.id, kind));
}

template <typename Backend>
std::string ComponentList::read(Backend& backend, int kind) {
    clear();
    VozedBackend::AVComponent** list = nullptr;
    if (backend.getComponents(&list) != 1 || !list) return "[]";
    for (VozedBackend::AVComponent** c = list; *c; ++c) components.push_back(*c);
    std::free(list);
    std::string out = "[";
    for (size_t i = 0; i < components.size(); ++i) {
        const VozedBackend::AVComponent& c = *components[i];
        if (kind >= 0 && c.kind != kind) continue;
        if (out.size() > 1) out += ",";
        out += "{\"index\":" + std::to_string(i) + ",\"type\":" + std::to_string(c.kind) + ",\"encoding\":" + jsonText(c.encoding) +
               ",\"encrypted\":" + (c.encrypted ? "true" : "false") + ",\"aspectRatio\":" + jsonNumber(c.aspectRatio) +
               ",\"language\":" + jsonText(c.language) + ",\"audioDescription\":" + (c.audioDescription ? "true" : "false") +
               ",\"audioChannels\":" + std::to_string(c.audioChannels) + ",\"hearingImpaired\":" +
               (c.hearingImpaired ? "true" : "false") + ",\"active\":" + (c.active ? "true" : "false") + "}";
    }
    return out + "]";
}

// Moves the A/V control object's state, telling the page of each change once.
void setAvState(AvObject& object, int state, int error = 0) {
    if (object.element || object.state == state) return;
    object.state = state;
    ++object.changes;
    trace_output(&s_tracer, 4, 1, 0, trace_string("A/V object %d: play state %d\n", object.id, state));
    fire(object, "PlayStateChange",
         "{\"state\":" + std::to_string(state) + ",\"error\":" + std::to_string(error) + ",\"seq\":" + std::to_string(object.changes) + "}");
}

int AvClient::event(VozedEvent* event) {
    if (!event) return 0;
    if (m_object.element) {
        // The media element's script turns each into its own events.
        std::string detail = "{\"event\":" + std::to_string(event->type());
        if (event->type() == VozedEvent::DURATION_CHANGED) {
            const double seconds = static_cast<const DurationChangedEvent*>(event)->seconds;
            detail += std::string(",\"infinite\":") + (std::isinf(seconds) && seconds > 0 ? "true" : "false") +
                      ",\"seconds\":" + jsonNumber(seconds);
        }
        fire(m_object, "Media", detail + "}");
        delete event;
        return 1;
    }
    switch (event->type()) {
        case VozedEvent::PLAY_STARTED:
            // A play begun from rest connects; one that was playing buffers.
            setAvState(m_object, m_object.state == AvObject::PLAYING || m_object.state == AvObject::BUFFERING ? AvObject::BUFFERING
                                                                                                                 : AvObject::CONNECTING);
            break;
        case VozedEvent::PLAYING: setAvState(m_object, AvObject::PLAYING); break;
        case VozedEvent::MEDIA_FINISHED: setAvState(m_object, AvObject::FINISHED); break;
        case VozedEvent::MEDIA_STOPPED: setAvState(m_object, AvObject::STOPPED); break;
        // Error 5: the content is not available (the kinds the back end tells apart); 0 a
        // format the player cannot play.
        case VozedEvent::MEDIA_ERROR_KIND: setAvState(m_object, AvObject::ERROR, 5); break;
        case VozedEvent::MEDIA_ERROR: setAvState(m_object, AvObject::ERROR, 0); break;
        default: break;
    }
    delete event;
    return 1;
}

int VbClient::event(VozedEvent* event) {
    if (!event) return 0;
    switch (event->type()) {
        case VozedEvent::BROADCAST_PLAYSTATE_CHANGED: {
            const BroadcastPlaystateChangeEvent* e = static_cast<const BroadcastPlaystateChangeEvent*>(event);
            trace_output(&s_tracer, 4, 1, 0, trace_string("object %d: play state %d\n", m_object.id, int(e->state)));
            fire(m_object, "PlayStateChange",
                 "{\"state\":" + std::to_string(e->state) + ",\"error\":" + std::to_string(e->error) + "}");
            break;
        }
        case VozedEvent::CHANNEL_CHANGE_SUCCEEDED: {
            const ChannelChangeSucceededEvent* e = static_cast<const ChannelChangeSucceededEvent*>(event);
            fire(m_object, "ChannelChangeSucceeded",
                 "{\"channel\":" + channelJson(reinterpret_cast<void*>(intptr_t(e->channel))) + "}");
            break;
        }
        case VozedEvent::CHANNEL_CHANGE_ERROR: {
            const ChannelChangeErrorEvent* e = static_cast<const ChannelChangeErrorEvent*>(event);
            fire(m_object, "ChannelChangeError",
                 "{\"channel\":" + channelJson(reinterpret_cast<void*>(intptr_t(e->channel))) +
                     ",\"errorState\":" + std::to_string(e->status) + "}");
            break;
        }
        case VozedEvent::PROGRAMMES_CHANGED: fire(m_object, "ProgrammesChanged", "{}"); break;
        default: break;
    }
    delete event;
    return 1;
}

void streamEventListener(const char* name, const char* data, const char* text, const char* status, void* userData,
                         int listenerId) {
    VbObject* object = objectOfHandle(userData);
    if (!object) return;
    fire(*object, "StreamEvent",
         "{\"listener\":" + std::to_string(listenerId) + ",\"name\":" + jsonText(name) + ",\"data\":" +
             jsonText(data) + ",\"text\":" + jsonText(text) + ",\"status\":" + jsonText(status) + "}");
}

void drop(VbObject* object) {
    g_host->objects.erase(object->id);
    if (native_BroadcastRemoveAllStreamEventListeners) native_BroadcastRemoveAllStreamEventListeners(handleOf(*object));
    if (object->backend && VozedFactory::releaseBackend) VozedFactory::releaseBackend(object->backend);
    trace_output(&s_tracer, 4, 1, 0, trace_string("object %d dropped\n", object->id));
    delete object;
}

void dropAv(AvObject* object) {
    g_host->avObjects.erase(object->id);
    object->components.clear();
    if (object->backend && VozedFactory::releaseBackend) VozedFactory::releaseBackend(object->backend);
    trace_output(&s_tracer, 4, 1, 0, trace_string("A/V object %d dropped\n", object->id));
    delete object;
}

void dropAgent(DrmAgent* agent);
void dropSearchManager(SearchManager* m);

void windowClosed(GOGI_DavedWindow* window) {
    if (!g_host) return;
    std::vector<VbObject*> gone;
    for (const auto& entry : g_host->objects)
        if (entry.second->window == window) gone.push_back(entry.second);
    for (VbObject* object : gone) drop(object);
    std::vector<AvObject*> avGone;
    for (const auto& entry : g_host->avObjects)
        if (entry.second->window == window) avGone.push_back(entry.second);
    for (AvObject* object : avGone) dropAv(object);
    std::vector<SearchManager*> managers;
    for (const auto& entry : g_host->searchManagers)
        if (entry.second->window == window) managers.push_back(entry.second);
    for (SearchManager* m : managers) dropSearchManager(m);
    std::vector<DrmAgent*> agents;
    for (const auto& entry : g_host->agents)
        if (entry.second->window == window) agents.push_back(entry.second);
    for (DrmAgent* agent : agents) dropAgent(agent);
}

std::string decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The window's origin when its page may have an object of the type; empty when not.
std::string allowedOrigin(GOGI_DavedWindow* window, const char* type) {
    char url[2048] = "";
    op_get_url(window, url, int(sizeof url));
    const std::string origin = originOf(url);
    int allowed = 0;
    if (!native_SecurityAllowAccess || native_SecurityAllowAccess(origin.c_str(), type, window, &allowed) != 0 || !allowed) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s refused to %s\n", type, origin.c_str()));
        return std::string();
    }
    return origin.empty() ? std::string("?") : origin;
}

// A new object for the window's page, or none (0) when the page may not have one.
int create(GOGI_DavedWindow* window) {
    const std::string origin = allowedOrigin(window, "video/broadcast");
    if (origin.empty()) return 0;
    if (!VozedFactory::requestBackend) return 0;
    VbObject* object = new VbObject;
    object->id = g_host->nextId++;
    object->window = window;
    VozedBackend* backend = VozedFactory::requestBackend(VozedBackend::VIDEO_BROADCAST, &object->client);
    object->backend = static_cast<VozedVideoBroadcastBackend*>(backend);
    if (!backend || backend->backendType() != VozedBackend::VIDEO_BROADCAST || object->backend->initBackend("") != 1) {
        if (backend && VozedFactory::releaseBackend) VozedFactory::releaseBackend(backend);
        delete object;
        trace_output(&s_tracer, 2, 1, 0, trace_string("no video/broadcast back end for %s\n", origin.c_str()));
        return 0;
    }
    g_host->objects[object->id] = object;
    trace_output(&s_tracer, 3, 1, 0, trace_string("video/broadcast object %d for %s\n", object->id, origin.c_str()));
    return object->id;
}

// A new A/V control object (type AV_CONTROL) or media element (MEDIA_ELEMENT) for the window's
// page, or none (0) when the program offers no back end.
int createAv(GOGI_DavedWindow* window, VozedBackend::VozedBackendType type) {
    if (!VozedFactory::requestBackend) return 0;
    const char* what = type == VozedBackend::MEDIA_ELEMENT ? "media element" : "A/V control";
    AvObject* object = new AvObject;
    object->id = g_host->nextId++;
    object->window = window;
    object->element = type == VozedBackend::MEDIA_ELEMENT;
    VozedBackend* backend = VozedFactory::requestBackend(type, &object->client);
    if (!backend || backend->backendType() != type) {
        if (backend && VozedFactory::releaseBackend) VozedFactory::releaseBackend(backend);
        delete object;
        trace_output(&s_tracer, 2, 1, 0, trace_string("no %s back end\n", what));
        return 0;
    }
    object->backend = static_cast<VozedMediaBackend*>(backend);
    g_host->avObjects[object->id] = object;
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s object %d\n", what, object->id));
    return object->id;
}

// Whether the player may play a media type ("video/mp4; codecs=\"avc1.42E01E, mp4a.40.2\""),
// asked of a media back end: one of the page's when there is one (a new one would stop the
// media playing), else one made for the question.
std::string answerCanPlay(const char* argument) {
    const std::string text = decoded(argument ? argument : "");
    std::string type = text.substr(0, text.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c) != 0; }), type.end());
    if (type.empty()) return "0";
    std::vector<std::string> codecs;
    const size_t at = text.find("codecs=");
    if (at != std::string::npos) {
        std::string list = text.substr(at + 7);
        std::string one;
        for (char c : list + ",") {
            if (c == ',') {
                if (!one.empty()) codecs.push_back(one);
                one.clear();
            } else if (c != '"' && c != '\'' && !std::isspace(static_cast<unsigned char>(c))) {
                one += c;
            }
        }
    }
    std::vector<const char*> pointers;
    for (const std::string& c : codecs) pointers.push_back(c.c_str());
    pointers.push_back(nullptr);
    VozedMediaBackend* backend = g_host->avObjects.empty() ? nullptr : g_host->avObjects.begin()->second->backend;
    VozedBackend* made = nullptr;
    if (!backend && VozedFactory::requestBackend) {
        made = VozedFactory::requestBackend(VozedBackend::MEDIA_ELEMENT, nullptr);
        if (made && made->backendType() == VozedBackend::MEDIA_ELEMENT) backend = static_cast<VozedMediaBackend*>(made);
    }
    const int r = backend ? backend->canPlayType(type.c_str(), pointers.data()) : 0;
    if (made && VozedFactory::releaseBackend) VozedFactory::releaseBackend(made);
    return r == 1 ? "1" : "0";
}

std::string answerAv(AvObject& object, const std::string& method, std::istringstream& in) {
    VozedMediaBackend& b = *object.backend;
    auto flag = [](int r) { return std::string(r == 1 ? "1" : "0"); };
    if (method == "data") {
        std::string url;
        in >> url;
        url = decoded(url);
        setAvState(object, AvObject::STOPPED);
        if (object.initialised) return flag(b.setSource(url.c_str()));
        char page[2048] = "";
        op_get_url(object.window, page, int(sizeof page));
        const int r = b.initBackend(page, url.c_str(), true, "", 0);
        object.initialised = r == 1;
        return flag(r);
    }
    if (method == "play") {
        double speed = 1;
        in >> speed;
        if (speed == 0) {
            const int r = b.pause();
            if (r == 1 && (object.state == AvObject::PLAYING || object.state == AvObject::BUFFERING)) setAvState(object, AvObject::PAUSED);
            return flag(r);
        }
        const int r = b.play();
        if (r != 1) {
            setAvState(object, AvObject::ERROR, 0);
            return "0";
        }
        if (speed != 1) b.setPlaybackRate(speed);
        return "1";
    }
    if (method == "stop") {
        const int r = b.stop();
        setAvState(object, AvObject::STOPPED);
        return flag(r);
    }
    if (method == "seek") {
        double ms = 0;
        in >> ms;
        return flag(b.setPosition(ms / 1000.0));
    }
    if (method == "position" || method == "duration") {
        double seconds = 0;
        const int r = method == "position" ? b.getPosition(&seconds) : b.getDuration(&seconds);
        if (r != 1 || !(seconds == seconds) || seconds < 0 || seconds > 1e12) return "";
        return std::to_string((long long)(seconds * 1000.0));
    }
    if (method == "window") {
        int x = 0, y = 0, w = 0, h = 0;
        if (!(in >> x >> y >> w >> h)) return "0";
        return flag(b.setVideoWindow(x, y, w, h));
    }
    if (method == "fullscreen") {
        int on = 0;
        in >> on;
        return flag(b.setFullScreen(on != 0));
    }
    if (method == "volume") {
        double v = 0;
        in >> v;
        return flag(b.setVolume(v));
    }
    if (method == "components") {
        int kind = -1;
        in >> kind;
        return object.components.read(b, kind);
    }
    if (method == "select" || method == "unselect") {
        int index = -1;
        in >> index;
        VozedBackend::AVComponent* c = object.components.at(index);
        if (!c) return "0";
        return flag(method == "select" ? b.selectComponent(c) : b.unselectComponent(c));
    }
    return "";
}

// A media element's calls: what differs from the A/V control object's (times in seconds, the
// rate apart from play, a seek's answer as the back end gives it), the rest as there.
std::string answerMedia(AvObject& object, const std::string& method, std::istringstream& in) {
    VozedMediaBackend& b = *object.backend;
    auto flag = [](int r) { return std::string(r == 1 ? "1" : "0"); };
    double value = 0;
    if (method == "play") {
        in >> value;
        const int r = b.play();
        if (r == 1 && value == value && value != 1) b.setPlaybackRate(value);
        return flag(r);
    }
    if (method == "pause") return flag(b.pause());
    if (method == "stop") return flag(b.stop());
    if (method == "rate") {
        if (!(in >> value) || !(value == value)) return "0";
        return flag(b.setPlaybackRate(value));
    }
    if (method == "seek") {
        if (!(in >> value) || !(value >= 0) || value > 1e9) return "0";
        return std::to_string(b.setPosition(value));
    }
    if (method == "loop") {
        std::string count;
        in >> count;
        return flag(b.setLoop(count.c_str()));
    }
    return answerAv(object, method, in);
}

void dropSearchManager(SearchManager* m) {
    g_host->searchManagers.erase(m->id);
    for (const auto& entry : m->searches) {
        void* result = nullptr;
        if (native_SearchGetResult && native_SearchGetResult(entry.second, &result) == 0 && native_SearchResultsReleaseHandle)
            native_SearchResultsReleaseHandle(result);
        if (native_MetadataSearchReleaseHandle) native_MetadataSearchReleaseHandle(entry.second);
    }
    for (const auto& entry : m->queries)
        if (native_QueryReleaseHandle) native_QueryReleaseHandle(entry.second);
    if (native_SearchManagerReleaseHandle) native_SearchManagerReleaseHandle(m->manager);
    delete m;
}

int createSearchManager(GOGI_DavedWindow* window) {
    if (!native_SearchManagerCreate) return 0;
    SearchManager* m = new SearchManager;
    m->id = g_host->nextId++;
    m->window = window;
    if (native_SearchManagerCreate(&m->manager, m->id, "") != 0) {
        delete m;
        return 0;
    }
    g_host->searchManagers[m->id] = m;
    return m->id;
}

// A search's result set (null when the natives give none).
void* resultOf(void* search) {
    void* result = nullptr;
    return native_SearchGetResult && native_SearchGetResult(search, &result) == 0 ? result : nullptr;
}

// The page call's answer has room for 16 KiB; a programme takes at most about 400 bytes.
const size_t kSearchItemsAnswerBytes = 12000;

std::string answerSearch(SearchManager& m, const std::string& method, std::istringstream& in) {
    auto keep = [&m](void* query) {
        if (!query) return std::string();
        const int id = g_host->nextId++;
        m.queries[id] = query;
        return std::to_string(id);
    };
    auto query = [&m](int id) -> void* {
        auto it = m.queries.find(id);
        return it == m.queries.end() ? nullptr : it->second;
    };
    if (method == "search") {
        double target = 1;
        in >> target;
        void* search = nullptr;
        if (!native_SearchManagerCreateSearch || native_SearchManagerCreateSearch(m.manager, target, &search) != 0 || !search) return "";
        const int id = g_host->nextId++;
        m.searches[id] = search;
        return std::to_string(id);
    }
    if (method == "query") {
        std::string field, value;
        double comparison = -1;
        in >> field >> comparison >> value;
        void* q = nullptr;
        if (!native_SearchCreateQuery || native_SearchCreateQuery(decoded(field).c_str(), comparison, decoded(value).c_str(), &q) != 0)
            return "";
        return keep(q);
    }
    if (method == "and" || method == "or" || method == "not") {
        int a = 0, b = 0;
        in >> a >> b;
        void* q = nullptr;
        if (method == "not") {
            if (!native_QueryNot || !query(a) || native_QueryNot(query(a), &q) != 0) return "";
        } else {
            int (*combine)(void*, void*, void**) = method == "and" ? native_QueryAnd : native_QueryOr;
            if (!combine || !query(a) || !query(b) || combine(query(a), query(b), &q) != 0) return "";
        }
        return keep(q);
    }
    if (method == "dropquery") {
        int a = 0;
        in >> a;
        void* q = query(a);
        if (q && native_QueryReleaseHandle) native_QueryReleaseHandle(q);
        m.queries.erase(a);
        return "1";
    }
    int searchId = 0;
    in >> searchId;
    auto it = m.searches.find(searchId);
    if (it == m.searches.end()) return "";
    void* search = it->second;
    void* result = resultOf(search);
    if (method == "setquery") {
        int a = 0;
        in >> a;
        return query(a) && native_SearchSetQuery && native_SearchSetQuery(search, query(a)) == 0 ? "1" : "0";
    }
    if (method == "constrain") {
        std::string ccid;
        in >> ccid;
        int channel = -1;
        char tail = 0;
        if (std::sscanf(ccid.c_str(), "ccid:%d%c", &channel, &tail) != 1) return "0";
        return native_SearchAddChannelConstraint &&
                       native_SearchAddChannelConstraint(search, reinterpret_cast<void*>(intptr_t(channel))) == 0
                   ? "1"
                   : "0";
    }
    if (method == "results") {
        double offset = 0, count = 0;
        in >> offset >> count;
        int done = 0;
        return result && native_SearchResultsGetResults && native_SearchResultsGetResults(result, offset, count, &done) == 0 ? "1" : "0";
    }
    if (method == "stream") {
        std::string ccid;
        double start = -1, count = 0;
        in >> ccid >> start >> count;
        int channel = -1;
        char tail = 0;
        if (std::sscanf(ccid.c_str(), "ccid:%d%c", &channel, &tail) != 1) return "0";
        int done = 0;
        return native_SearchFindProgrammesFromStream &&
                       native_SearchFindProgrammesFromStream(search, reinterpret_cast<void*>(intptr_t(channel)), start >= 0 ? 1 : 0,
                                                             start, count, &done) == 0
                   ? "1"
                   : "0";
    }
    if (method == "items") {
        // From the index given, as many as fit one answer (the page asks on from where it ends).
        int from = 0;
        in >> from;
        double length = 0;
        if (!result || !native_SearchResultsGetLength || native_SearchResultsGetLength(result, &length) != 0) return "null";
        std::string out = "[";
        for (int i = std::max(0, from); i < int(length) && out.size() < kSearchItemsAnswerBytes; ++i) {
            int type = 0;
            void* programme = nullptr;
            if (!native_SearchResultsItem || native_SearchResultsItem(result, i, &type, &programme) != 0 || !programme) continue;
            if (out.size() > 1) out += ",";
            out += programmeJson(programme);
        }
        return out + "]";
    }
    if (method == "abort") return result && native_SearchResultsAbort && native_SearchResultsAbort(result) == 0 ? "1" : "0";
    if (method == "drop") {
        if (result && native_SearchResultsReleaseHandle) native_SearchResultsReleaseHandle(result);
        if (native_MetadataSearchReleaseHandle) native_MetadataSearchReleaseHandle(search);
        m.searches.erase(it);
        return "1";
    }
    return "";
}

// The search listener: on the searcher's thread; the state goes to the engine thread.
struct SearchStatus {
    void* manager;
    double state;
    double searchId;
};

void deliverSearchStatus(void* datum) {
    std::unique_ptr<SearchStatus> status(static_cast<SearchStatus*>(datum));
    if (!g_host) return;
    for (const auto& entry : g_host->searchManagers) {
        SearchManager& m = *entry.second;
        if (m.manager != status->manager) continue;
        for (const auto& search : m.searches) {
            double id = -1;
            if (!native_SearchGetId || native_SearchGetId(search.second, &id) != 0 || id != status->searchId) continue;
            const std::string script = "window.__quoltOipf && window.__quoltOipf.fire(" + std::to_string(m.id) +
                                       ", 'MetadataSearch', {\"search\":" + std::to_string(search.first) +
                                       ",\"state\":" + jsonNumber(status->state) + "});";
            op_execute_atvef_javascript(m.window, script.c_str());
        }
    }
}

// The DRM processor's results on their way to the engine thread. The lock keeps the engine from
// going while a result is posted to it (shutdown takes the engine away under it first) and the
// results that wait are held here, not in the engine's task, so that those the engine never ran
// are freed at shutdown.
struct DrmResult {
    void* agent;
    std::string id;
    std::string message;
    double code;
};
std::mutex s_drmLock;
GOGI_Daved* s_drmEngine = nullptr;    // guarded by s_drmLock
std::vector<DrmResult> s_drmWaiting;  // guarded by s_drmLock
bool s_drmPosted = false;             // a delivery is on its way to the engine; guarded by s_drmLock

// Engine thread: each waiting result to the agent that sent its message.
void deliverDrmResults(void*) {
    std::vector<DrmResult> results;
    {
        std::lock_guard<std::mutex> hold(s_drmLock);
        results.swap(s_drmWaiting);
        s_drmPosted = false;
    }
    if (!g_host) return;
    for (const DrmResult& result : results) {
        bool delivered = false;
        for (const auto& entry : g_host->agents) {
            DrmAgent& a = *entry.second;
            if (a.agent != result.agent || a.awaiting.erase(result.id) == 0) continue;
            const std::string script = "window.__quoltOipf && window.__quoltOipf.fire(" + std::to_string(a.id) +
                                       ", 'DRMMessageResult', {\"msgID\":" + jsonText(result.id.c_str()) +
                                       ",\"resultMsg\":" + jsonText(result.message.c_str()) + ",\"resultCode\":" +
                                       jsonNumber(result.code) + "});";
            op_execute_atvef_javascript(a.window, script.c_str());
            delivered = true;
            break;
        }
        if (!delivered)
            trace_output(&s_tracer, 3, 1, 0, trace_string("DRM result of message %s for no agent waiting: dropped\n", result.id.c_str()));
    }
}

// The DRM listener: on the DRM processor's thread.
void drmListener(int event, void* information, void* agent, void*) {
    const OOIF_DrmMessageResult* r = static_cast<const OOIF_DrmMessageResult*>(information);
    if (event != 0 || !r) return;
    std::lock_guard<std::mutex> hold(s_drmLock);
    if (!s_drmEngine) return;
    s_drmWaiting.push_back(DrmResult{agent, r->messageId ? r->messageId : "", r->resultMessage ? r->resultMessage : "", r->resultCode});
    if (!s_drmPosted && op_post_to_engine(s_drmEngine, deliverDrmResults, nullptr) == 0) s_drmPosted = true;
}

// The engine results are handed to from now on (null: none, and what waits is dropped).
void setDrmEngine(GOGI_Daved* engine) {
    std::lock_guard<std::mutex> hold(s_drmLock);
    s_drmEngine = engine;
    s_drmWaiting.clear();
    s_drmPosted = false;
}

// The search listener: on the "EIT Searcher" thread; the status goes to the engine thread.
void searchListener(int event, void* information, void* manager) {
    const OOIF_SearchStatus* s = static_cast<const OOIF_SearchStatus*>(information);
    if (event != 0 || !s) return;
    // Under the DRM results' lock, so that shutdown cannot take the engine away meanwhile.
    std::lock_guard<std::mutex> hold(s_drmLock);
    if (!s_drmEngine) return;
    SearchStatus* status = new SearchStatus{manager, s->state, s->searchId};
    if (op_post_to_engine(s_drmEngine, deliverSearchStatus, status) != 0) delete status;
}

void dropAgent(DrmAgent* agent) {
    g_host->agents.erase(agent->id);
    if (native_DrmAgentReleaseHandle) native_DrmAgentReleaseHandle(agent->agent);
    delete agent;
}

int createAgent(GOGI_DavedWindow* window) {
    const std::string origin = allowedOrigin(window, "application/oipfDrmAgent");
    if (origin.empty() || !native_DrmAgentCreate) return 0;
    DrmAgent* a = new DrmAgent;
    a->id = g_host->nextId++;
    a->window = window;
    if (native_DrmAgentCreate(&a->agent, 0, origin.c_str()) != 0) {
        delete a;
        return 0;
    }
    g_host->agents[a->id] = a;
    return a->id;
}

std::string configJson() {
    const char* audio = nullptr;
    const char* subtitles = nullptr;
    const char* country = nullptr;
    double region = 0;
    if (native_ConfigGetPreferredAudioLanguage) native_ConfigGetPreferredAudioLanguage(&audio);
    if (native_ConfigGetPreferredSubtitleLanguage) native_ConfigGetPreferredSubtitleLanguage(&subtitles);
    if (native_ConfigGetCountryId) native_ConfigGetCountryId(&country);
    if (native_ConfigGetRegionId) native_ConfigGetRegionId(&region);
    return "{\"preferredAudioLanguage\":" + jsonText(audio) + ",\"preferredSubtitleLanguage\":" + jsonText(subtitles) +
           ",\"countryId\":" + jsonText(country) + ",\"regionId\":" + jsonNumber(region) + "}";
}

std::string answerCaps(const std::string& call, const char* argument) {
    if (call == "caps.xml") {
        const char* xml = nullptr;
        return native_CapabilityGetXmlCapabilities && native_CapabilityGetXmlCapabilities(&xml) == 0 && xml ? xml : "";
    }
    if (call == "caps.has") {
        int has = 0;
        return native_CapabilityHasCapability && native_CapabilityHasCapability(argument, &has) == 0 && has ? "1" : "0";
    }
    double count = 0;
    if (call == "caps.sd" && native_CapabilityGetExtraSDVideoDecodes) native_CapabilityGetExtraSDVideoDecodes(&count);
    if (call == "caps.hd" && native_CapabilityGetExtraHDVideoDecodes) native_CapabilityGetExtraHDVideoDecodes(&count);
    return std::to_string(int(count));
}

// The rating schemes with their thresholds, as the parental control manager's natives give them.
std::string ratingJson(void* rating) {
    const char* name = nullptr;
    const char* scheme = nullptr;
    const char* region = nullptr;
    double value = 0, labels = 0;
    if (native_ParentalRatingGetName) native_ParentalRatingGetName(rating, &name);
    if (native_ParentalRatingGetScheme) native_ParentalRatingGetScheme(rating, &scheme);
    if (native_ParentalRatingGetValue) native_ParentalRatingGetValue(rating, &value);
    if (native_ParentalRatingGetLabels) native_ParentalRatingGetLabels(rating, &labels);
    if (native_ParentalRatingGetRegion) native_ParentalRatingGetRegion(rating, &region);
    return "{\"name\":" + jsonText(name) + ",\"scheme\":" + jsonText(scheme) + ",\"value\":" + jsonNumber(value) +
           ",\"labels\":" + jsonNumber(labels) + ",\"region\":" + jsonText(region) + "}";
}

std::string schemesJson() {
    if (native_ParentalControlManagerOnCreate) native_ParentalControlManagerOnCreate(nullptr);
    int count = 0;
    void** schemes = nullptr;
    if (!native_ParentalControlGetParentalRatingSchemes || native_ParentalControlGetParentalRatingSchemes(&count, &schemes) != 0)
        return "[]";
    std::string out = "[";
    for (int i = 0; i < count && schemes; ++i) {
        const char* name = nullptr;
        double length = 0;
        void* threshold = nullptr;
        if (native_ParentalRatingSchemeGetName) native_ParentalRatingSchemeGetName(schemes[i], &name);
        if (native_ParentalRatingSchemeGetLength) native_ParentalRatingSchemeGetLength(schemes[i], &length);
        const bool hasThreshold =
            native_ParentalRatingSchemeGetThreshold && native_ParentalRatingSchemeGetThreshold(schemes[i], &threshold) == 0;
        if (i) out += ",";
        out += "{\"name\":" + jsonText(name) + ",\"length\":" + jsonNumber(length) +
               ",\"threshold\":" + (hasThreshold ? ratingJson(threshold) : std::string("null")) + "}";
    }
    std::free(schemes);
    return out + "]";
}

std::string answerParental(const std::string& call, const char* argument) {
    std::istringstream in(argument ? argument : "");
    if (call == "parental.schemes") return schemesJson();
    if (call == "parental.locked") {
        int locked = 0;
        if (native_ConfigGetIsPINEntryLocked) native_ConfigGetIsPINEntryLocked(&locked);
        return locked ? "1" : "0";
    }
    if (call == "parental.indexOf") {
        int scheme = 0;
        std::string id;
        double index = -1;
        in >> scheme >> id;
        if (!native_ParentalRatingSchemeIndexOf ||
            native_ParentalRatingSchemeIndexOf(reinterpret_cast<void*>(intptr_t(scheme)), id.c_str(), &index) != 0)
            return "-1";
        return jsonNumber(index);
    }
    std::string what, a, b;
    in >> what >> a >> b;
    a = decoded(a);
    b = decoded(b);
    double result = 1;
    if (what == "set" && native_ConfigSetParentalControlPIN) native_ConfigSetParentalControlPIN(a.c_str(), b.c_str(), &result);
    if (what == "unlock" && native_ConfigUnlockWithParentalControlPIN)
        native_ConfigUnlockWithParentalControlPIN(a.c_str(), nullptr, nullptr, nullptr, &result);
    if (what == "verify" && native_ConfigVerifyParentalControlPIN) native_ConfigVerifyParentalControlPIN(a.c_str(), &result);
    if (what == "enable" && native_ConfigSetParentalControlPINEnable) native_ConfigSetParentalControlPINEnable(a.c_str(), 1, &result);
    if (what == "block" && native_ConfigSetBlockUnrated) native_ConfigSetBlockUnrated(a.c_str(), 1, &result);
    return jsonNumber(result);
}

// Downloads and recordings: the natives' answers, as the page's objects give them (a handle list
// as the count of its entries; the receiver lists none).
std::string answerDownloadsAndRecordings(const std::string& call, GOGI_DavedWindow* window, const char* argument) {
    int count = 0;
    void** list = nullptr;
    if (call == "dl.register") {
        const char* id = nullptr;
        return native_DownloadRegisterDownload && native_DownloadRegisterDownload(argument, nullptr, nullptr, nullptr, &id) == 0 && id
                   ? id
                   : "";
    }
    if (call == "dl.op") {
        int done = 0;
        if (native_DownloadPause) native_DownloadPause(nullptr, &done);
        return done ? "1" : "0";
    }
    if (call == "rec.create") return allowedOrigin(window, "application/oipfRecordingScheduler").empty() ? "" : "1";
    if (call == "rec.record") {
        void* recording = nullptr;
        return native_SchedulerRecord && native_SchedulerRecord(nullptr, nullptr, nullptr, &recording) == 0 && recording
                   ? std::to_string(uintptr_t(recording))
                   : "";
    }
    if (call == "dl.list" && native_DownloadGetDownloads) native_DownloadGetDownloads(argument, nullptr, nullptr, &count, &list);
    if (call == "rec.scheduled" && native_SchedulerGetScheduledRecordings) native_SchedulerGetScheduledRecordings(nullptr, &count, &list);
    if (call == "rec.recordings" && native_SchedulerGetRecordings) native_SchedulerGetRecordings(&count, &list);
    std::free(list);
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += i ? ",{}" : "{}";
    return out + "]";
}

std::string answerVb(VbObject& object, const std::string& method, std::istringstream& in) {
    VozedVideoBroadcastBackend& b = *object.backend;
    auto flag = [](int r) { return std::string(r == 1 ? "1" : "0"); };
    if (method == "bind") return flag(b.bindToCurrentChannel());
    if (method == "next") return flag(b.nextChannel());
    if (method == "prev") return flag(b.previousChannel());
    if (method == "stop") return flag(b.stop());
    if (method == "release") return flag(b.release());
    if (method == "set") {
        std::string ccid;
        in >> ccid;
        int id = -1;
        char tail = 0;
        if (std::sscanf(ccid.c_str(), "ccid:%d%c", &id, &tail) != 1) return "0";
        return flag(b.setChannel(reinterpret_cast<void*>(intptr_t(id)), false, nullptr));
    }
    if (method == "window") {
        int x = 0, y = 0, w = 0, h = 0;
        if (!(in >> x >> y >> w >> h)) return "0";
        return flag(b.setVideoWindow(x, y, w, h));
    }
    if (method == "fullscreen" || method == "visible") {
        int on = 0;
        in >> on;
        return flag(method == "fullscreen" ? b.setFullScreen(on != 0) : b.setVisibility(on != 0));
    }
    if (method == "volume") {
        double v = 0;
        in >> v;
        return flag(b.setVolume(v));
    }
    if (method == "playState") {
        int state = 0;
        b.getPlayState(&state);
        return std::to_string(state);
    }
    if (method == "current") {
        void* channel = nullptr;
        return b.getCurrentChannel(&channel) == 1 ? channelJson(channel) : "null";
    }
    if (method == "programmes") return programmesJson(object);
    if (method == "components") {
        int kind = -1;
        in >> kind;
        return object.components.read(b, kind);
    }
    if (method == "select" || method == "unselect") {
        int index = -1;
        in >> index;
        VozedBackend::AVComponent* c = object.components.at(index);
        if (!c) return "0";
        return flag(method == "select" ? b.selectComponent(c) : b.unselectComponent(c));
    }
    if (method == "addse") {
        // "addse URL NAME": the new listener's id, or 0 when refused.
        std::string target, name;
        if (!(in >> target >> name)) return "0";
        const int listener = g_host->nextStreamListener++;
        return native_BroadcastAddStreamEventListener &&
                       native_BroadcastAddStreamEventListener(decoded(target).c_str(), decoded(name).c_str(), listener,
                                                              streamEventListener, handleOf(object)) == 0
                   ? std::to_string(listener)
                   : "0";
    }
    if (method == "hasse") {
        // "hasse LISTENER": 1 while the listener's subscription is held (also without the native
        // to ask), 0 once the receiver ended it.
        int listener = 0;
        if (!(in >> listener)) return "0";
        return !native_BroadcastHasStreamEventListener || native_BroadcastHasStreamEventListener(listener) == 0 ? "1" : "0";
    }
    if (method == "removese") {
        int listener = 0;
        std::string target, name;
        if (!(in >> listener >> target >> name)) return "0";
        target = decoded(target);
        name = decoded(name);
        return native_BroadcastRemoveStreamEventListener &&
                       native_BroadcastRemoveStreamEventListener(target.c_str(), name.c_str(), listener) == 0
                   ? "1"
                   : "0";
    }
    return "";
}

int onPageCall(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size) {
    if (!g_host) return -1;
    const std::string call = name + 5;  // after "oipf."
    std::string reply;
    if (call == "vb.create") {
        const int id = create(window);
        reply = id ? std::to_string(id) : "";
    } else if (call == "vb" || call == "vb.drop") {
        std::istringstream in(argument ? argument : "");
        int id = 0;
        std::string method;
        in >> id >> method;
        auto it = g_host->objects.find(id);
        // Each object answers only its own window.
        if (it == g_host->objects.end() || it->second->window != window) {
            reply = "";
        } else if (call == "vb.drop") {
            drop(it->second);
            reply = "1";
        } else {
            reply = answerVb(*it->second, method, in);
        }
    } else if (call == "av.create" || call == "me.create") {
        const int id = createAv(window, call == "me.create" ? VozedBackend::MEDIA_ELEMENT : VozedBackend::AV_CONTROL);
        reply = id ? std::to_string(id) : "";
    } else if (call == "me.canplay") {
        reply = answerCanPlay(argument);
    } else if (call == "av" || call == "av.drop" || call == "me" || call == "me.drop") {
        std::istringstream in(argument ? argument : "");
        int id = 0;
        std::string method;
        in >> id >> method;
        auto it = g_host->avObjects.find(id);
        const bool element = call[0] == 'm';
        if (it == g_host->avObjects.end() || it->second->window != window || it->second->element != element) {
            reply = "";
        } else if (call == "av.drop" || call == "me.drop") {
            dropAv(it->second);
            reply = "1";
        } else if (element) {
            reply = answerMedia(*it->second, method, in);
        } else {
            AvObject& object = *it->second;
            // The state after the call: the answer is made first.
            const std::string answer = answerAv(object, method, in);
            reply = answer + " " + std::to_string(object.state) + " " + std::to_string(object.changes);
        }
    } else if (call == "search.create") {
        const int id = createSearchManager(window);
        reply = id ? std::to_string(id) : "";
    } else if (call == "search" || call == "search.drop") {
        std::istringstream in(argument ? argument : "");
        int id = 0;
        std::string method;
        in >> id >> method;
        auto it = g_host->searchManagers.find(id);
        if (it == g_host->searchManagers.end() || it->second->window != window) {
            reply = "";
        } else if (call == "search.drop") {
            dropSearchManager(it->second);
            reply = "1";
        } else {
            reply = answerSearch(*it->second, method, in);
        }
    } else if (call == "channels") {
        reply = channelListJson();
    } else if (call == "drm.create") {
        const int id = createAgent(window);
        reply = id ? std::to_string(id) : "";
    } else if (call == "drm" || call == "drm.drop") {
        std::istringstream in(argument ? argument : "");
        int id = 0;
        in >> id;
        auto it = g_host->agents.find(id);
        if (it == g_host->agents.end() || it->second->window != window) {
            reply = "";
        } else if (call == "drm.drop") {
            dropAgent(it->second);
            reply = "1";
        } else {
            std::string type, message, system;
            in >> type >> message >> system;
            char* messageId = nullptr;
            if (native_DrmAgentSendDRMMessage &&
                native_DrmAgentSendDRMMessage(it->second->agent, decoded(type).c_str(), decoded(message).c_str(),
                                              decoded(system).c_str(), &messageId) == 0 && messageId && *messageId) {
                reply = messageId;
                it->second->awaiting.insert(reply);
            }
            std::free(messageId);
        }
    } else if (call.compare(0, 9, "parental.") == 0) {
        // The PIN checks only for pages that may reach the settings.
        if (call == "parental.pin" && allowedOrigin(window, "application/oipfParentalControlManager").empty())
            reply = "1";
        else
            reply = answerParental(call, argument);
    } else if (call.compare(0, 3, "dl.") == 0 || call.compare(0, 4, "rec.") == 0) {
        reply = answerDownloadsAndRecordings(call, window, argument);
    } else if (call == "config") {
        reply = configJson();
    } else if (call.compare(0, 5, "caps.") == 0) {
        reply = answerCaps(call, argument);
    } else {
        return -1;
    }
    if (int(reply.size()) >= size) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s: answer of %u bytes cut\n", name, unsigned(reply.size())));
        return -1;
    }
    std::memcpy(answer, reply.c_str(), reply.size() + 1);
    return 0;
}

}  // namespace

extern "C" {

int daved_oipf_init(GOGI_Daved* engine) {
    if (!engine || g_host) return -1;
    g_host = new Host;
    g_host->engine = engine;
    vozed::setHandleResolver(backendOfHandle);
    op_add_page_script(engine, kOipfScript);
    op_set_prefixed_page_call_handler(engine, "oipf.", onPageCall);
    op_add_window_closed_listener(engine, windowClosed);
    setDrmEngine(engine);
    if (native_DrmAgentSetListener) native_DrmAgentSetListener(drmListener);
    if (native_SearchManagerSetListener) native_SearchManagerSetListener(searchListener);
    return 0;
}

int daved_oipf_shutdown() {
    if (!g_host) return -1;
    std::vector<VbObject*> all;
    for (const auto& entry : g_host->objects) all.push_back(entry.second);
    for (VbObject* object : all) drop(object);
    std::vector<AvObject*> avAll;
    for (const auto& entry : g_host->avObjects) avAll.push_back(entry.second);
    for (AvObject* object : avAll) dropAv(object);
    if (native_DrmAgentSetListener) native_DrmAgentSetListener(nullptr);
    if (native_SearchManagerSetListener) native_SearchManagerSetListener(nullptr);
    std::vector<SearchManager*> managers;
    for (const auto& entry : g_host->searchManagers) managers.push_back(entry.second);
    for (SearchManager* m : managers) dropSearchManager(m);
    // A listener call under way finishes its post first; later ones find no engine.
    setDrmEngine(nullptr);
    std::vector<DrmAgent*> agents;
    for (const auto& entry : g_host->agents) agents.push_back(entry.second);
    for (DrmAgent* agent : agents) dropAgent(agent);
    op_set_prefixed_page_call_handler(g_host->engine, "oipf.", nullptr);
    op_remove_window_closed_listener(g_host->engine, windowClosed);
    vozed::setHandleResolver(nullptr);
    delete g_host;
    g_host = nullptr;
    return 0;
}

int daved_oipf_object_count() { return g_host ? int(g_host->objects.size()) : 0; }

int daved_oipf_av_object_count() { return g_host ? int(g_host->avObjects.size()) : 0; }
}
