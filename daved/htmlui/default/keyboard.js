// The on-screen keyboard of a focused text field: every key typed reaches the field at once
// (textEntered), OK commits the text, Cancel ends the input. The panel sits below the field where
// it fits on the screen, else above it, else at the screen's foot (the open browser moves its page
// so that a page's field leaves room for the panel below it); it follows the field when it moves.
// The arrows move on the keys' grid: left and right along the keys and the buttons, wrapping round
// at both ends; up and down by a row, where the OK and Cancel row lies both below the last row
// and above the first, so that OK is one "up" away from the first key (where the focus starts).
var keyboard = {
  rows: ["1234567890", "qwertyuiop", "asdfghjkl.", "zxcvbnm@/:", "-_?=&"],
  columns: 10,
  // The element an arrow (key code 37 to 40) moves to from position `at` of `all`, whose last two
  // are OK and Cancel and whose others are the keys, `columns` to a row.
  next: function (all, at, code, columns) {
    var keys = all.length - 2, ok = keys;
    if (code === 37) return (at + all.length - 1) % all.length;
    if (code === 39) return (at + 1) % all.length;
    if (code === 38) return at >= keys ? Math.floor((keys - 1) / columns) * columns : at < columns ? ok : at - columns;
    return at >= keys ? 0 : at + columns < keys ? at + columns : ok;
  },
  // The panel's top for a field at rect (null: unknown) on a screen `screen` high.
  top: function (rect, height, screen) {
    var gap = 8;
    if (!rect) return screen - height - gap;
    if (rect.y + rect.height + gap + height <= screen) return rect.y + rect.height + gap;
    if (rect.y - gap - height >= 0) return rect.y - gap - height;
    return Math.max(0, screen - height - gap);
  },
  start: function (panelId) {
    var dialog = ui.plugin("dialog");
    var info = dialog.getInputCount() > 0 ? dialog.getInputInfo(0) : null;
    var text = info ? info.value : "";
    var shown = document.getElementById("text");
    var secret = info && info.type === "password";
    function show() { shown.textContent = secret ? text.replace(/./g, "*") : text; }
    function type(value) { text = value; show(); dialog.textEntered(text); console.log("keyboard: " + text.length + " characters"); }
    function answer(button) { dialog.buttonPressed(button, button === 1 ? text : null); dialog.close(); }
    var keys = document.getElementById("keys");
    keyboard.rows.join("").split("").forEach(function (c) { keys.appendChild(ui.button(c, function () { type(text + c); })); });
    keys.appendChild(ui.button("\u2423", function () { type(text + " "); }));
    keys.appendChild(ui.button("\u232b", function () { type(text.slice(0, -1)); }));
    document.getElementById("ok").addEventListener("click", function () { answer(1); });
    document.getElementById("cancel").addEventListener("click", function () { answer(2); });
    var panel = document.getElementById(panelId);
    var placed = "";
    function place() {
      var rect = dialog.getIMERect();
      var at = rect ? [rect.x, rect.y, rect.width, rect.height].join(",") : "none";
      if (at === placed) return;
      placed = at;
      var top = keyboard.top(rect, panel.offsetHeight, window.innerHeight);
      panel.style.top = top + "px";
      console.log("keyboard panel at " + top + " for the field at " + at);
    }
    place();
    setInterval(place, 250);
    // Typed keys of a keyboard reach the text too.
    document.addEventListener("keypress", function (e) { if (e.charCode >= 32) { type(text + String.fromCharCode(e.charCode)); e.preventDefault(); } });
    var grid = Array.prototype.slice.call(document.querySelectorAll("#keys button")).concat(
      [document.getElementById("ok"), document.getElementById("cancel")]);
    document.addEventListener("keydown", function (e) {
      var at = grid.indexOf(document.activeElement);
      if (e.keyCode < 37 || e.keyCode > 40 || at < 0) return;
      grid[keyboard.next(grid, at, e.keyCode, keyboard.columns)].focus();
      e.preventDefault();
      e.stopImmediatePropagation();
    }, true);
    ui.keys(function () { answer(2); });
    show();
    keys.firstChild.focus();
    document.title = "ready " + (info ? info.type : "none");
    console.log("keyboard shows: " + (info ? info.type : "none") + ", " + document.querySelectorAll("#keys button").length + " keys");
  }
};
