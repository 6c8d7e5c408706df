// The on-screen keyboard of a focused text field: every key typed reaches the field at once
// (textEntered), OK commits the text, Cancel ends the input. The panel sits below the field, or
// above it when the field is in the lower half of the screen.
var keyboard = {
  rows: ["1234567890", "qwertyuiop", "asdfghjkl.", "zxcvbnm@/:", "-_?=&"],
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
    var rect = dialog.getIMERect();
    var panel = document.getElementById(panelId);
    if (rect && rect.y + rect.height < 360) panel.style.top = Math.min(rect.y + rect.height + 8, 400) + "px";
    else panel.style.top = "24px";
    // Typed keys of a keyboard reach the text too.
    document.addEventListener("keypress", function (e) { if (e.charCode >= 32) { type(text + String.fromCharCode(e.charCode)); e.preventDefault(); } });
    ui.keys(function () { answer(2); });
    show();
    keys.firstChild.focus();
    document.title = "ready " + (info ? info.type : "none");
    console.log("keyboard shows: " + (info ? info.type : "none") + ", " + document.querySelectorAll("#keys button").length + " keys");
  }
};
