// What a test page needs to try the six object types of the browser's plug-ins: their elements,
// and a script that leaves in `made` the ids of the objects that came with their methods (an
// object the page may not create is a bare element).
#ifndef TESTS_SUPPORT_BROWSERPLUGINOBJECTSPAGE_H
#define TESTS_SUPPORT_BROWSERPLUGINOBJECTSPAGE_H

namespace testsupport {

inline const char* const kBrowserPluginObjects = R"(<object id="navigator" type="application/browser-navigator-plugin"></object>
<object id="keyboard" type="application/keyboard_status_object"></object>
<object id="bookmarks" type="application/browser-bookmark-plugin"></object>
<object id="history" type="application/browser-history-plugin"></object>
<object id="zoom" type="application/browser-zoom-plugin"></object>
<object id="dialog" type="application/browser-dialog-plugin"></object>
)";

inline const char* const kBrowserPluginObjectsMade = R"(
var methods = {navigator: "openURL", keyboard: "isLastKeySentFromRC", bookmarks: "getRootBookmarkItem",
               history: "getHistoryCount", zoom: "setZoom", dialog: "getButtonCount"};
var made = [];
for (var id in methods) if (typeof document.getElementById(id)[methods[id]] === "function") made.push(id);
)";

}  // namespace testsupport

#endif
