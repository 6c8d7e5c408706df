// What the default theme's pages share: the plug-in objects, focus moves with the arrow keys
// and small helpers. Each page names the plug-ins it needs with <object> elements.
var ui = {
  // The page's script errors, kept (and written to the console, which the receiver traces).
  errors: [],
  plugin: function (id) { return document.getElementById(id); },
  // Moves the focus among the page's focusable elements in their order (left/up back, right/down on).
  focusables: function () { return Array.prototype.slice.call(document.querySelectorAll("button, input, .tile, li[tabindex]")); },
  move: function (step) {
    var all = ui.focusables();
    if (!all.length) return false;
    var at = all.indexOf(document.activeElement);
    var next = at < 0 ? 0 : at + step;
    if (next < 0 || next >= all.length) return false;
    all[next].focus();
    return true;
  },
  keys: function (onBack) {
    document.addEventListener("keydown", function (event) {
      var code = event.keyCode;
      if (code === 37 || code === 38) { if (ui.move(-1)) event.preventDefault(); }
      // Down leaves a (one-line) field for the next element; right stays in it for the caret.
      else if (code === 40 || (code === 39 && document.activeElement.tagName !== "INPUT")) { if (ui.move(1)) event.preventDefault(); }
      else if ((code === 8 || code === 461 || code === 27) && onBack && document.activeElement.tagName !== "INPUT") { onBack(); event.preventDefault(); }
    });
  },
  text: function (id, value) { var e = document.getElementById(id); if (e) e.textContent = value || ""; },
  button: function (label, action) {
    var b = document.createElement("button");
    b.textContent = label;
    b.addEventListener("click", action);
    return b;
  }
};
window.addEventListener("error", function (event) {
  ui.errors.push(event.message);
  console.error("theme page " + location.pathname + ": " + event.message);
});
