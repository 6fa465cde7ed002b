// The report's search box: the index (search-index.js, a script beside the pages) is loaded the first
// time the box gets the focus, so that it works from the file system with no server. Each entry of
// the index is [kind, name, page, anchor].
(function () {
  "use strict";
  var box = document.getElementById("search");
  var list = document.getElementById("search-results");
  if (!box || !list) return;
  var current = -1;

  function load() {
    if (window.EntivaSearchIndex || document.getElementById("search-index")) return;
    var script = document.createElement("script");
    script.id = "search-index";
    script.src = "search-index.js";
    script.onload = show;
    document.head.appendChild(script);
  }

  function clear() {
    while (list.firstChild) list.removeChild(list.firstChild);
    list.className = "";
    current = -1;
  }

  function show() {
    clear();
    var text = box.value.trim().toLowerCase();
    var index = window.EntivaSearchIndex;
    if (!text || !index) return;
    // Names that start with the text come before those that hold it, objects before their columns.
    var groups = [[], [], [], []];
    for (var i = 0; i < index.length && groups[0].length < 50; ++i) {
      var at = index[i][1].toLowerCase().indexOf(text);
      if (at < 0) continue;
      groups[(at === 0 ? 0 : 2) + (index[i][0] === "column" ? 1 : 0)].push(index[i]);
    }
    var hits = groups[0].concat(groups[1], groups[2], groups[3]).slice(0, 50);
    for (var k = 0; k < hits.length; ++k) {
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = hits[k][2] + (hits[k][3] ? "#" + hits[k][3] : "");
      link.appendChild(document.createTextNode(hits[k][1]));
      var kind = document.createElement("span");
      kind.className = "kind";
      kind.appendChild(document.createTextNode(hits[k][0]));
      link.appendChild(kind);
      item.appendChild(link);
      list.appendChild(item);
    }
    if (!hits.length) {
      var none = document.createElement("li");
      none.className = "muted";
      none.appendChild(document.createTextNode("  Nothing found"));
      list.appendChild(none);
    }
    list.className = "open";
  }

  function move(step) {
    var links = list.getElementsByTagName("a");
    if (!links.length) return;
    if (current >= 0) links[current].className = "";
    current = (current + step + links.length) % links.length;
    links[current].className = "current";
    links[current].scrollIntoView({ block: "nearest" });
  }

  box.addEventListener("focus", load);
  box.addEventListener("input", show);
  box.addEventListener("keydown", function (e) {
    if (e.key === "ArrowDown") { move(1); e.preventDefault(); }
    else if (e.key === "ArrowUp") { move(-1); e.preventDefault(); }
    else if (e.key === "Escape") { box.value = ""; clear(); }
    else if (e.key === "Enter") {
      var links = list.getElementsByTagName("a");
      if (links.length) window.location.href = links[current >= 0 ? current : 0].href;
    }
  });
  document.addEventListener("keydown", function (e) {
    if (e.key === "/" && document.activeElement !== box) { box.focus(); e.preventDefault(); }
  });
  document.addEventListener("click", function (e) {
    if (!list.contains(e.target) && e.target !== box) clear();
  });
  // A page opened with ?q=TEXT shows the search for TEXT at once.
  var asked = /[?&]q=([^&]*)/.exec(window.location.search);
  if (asked) {
    box.value = decodeURIComponent(asked[1].replace(/\+/g, " "));
    load();
  }
})();
