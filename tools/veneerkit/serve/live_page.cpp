#include "serve/live_page.h"

namespace veneerkit::tool {

const std::string_view kLivePage = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>veneerkit watch</title>
<link rel="stylesheet" href="/live.css">
<script src="/live.js" defer></script>
</head>
<body>
<p id="save" role="status">waiting for the watch</p>
<iframe id="theme" title="The theme's preview page"></iframe>
</body>
</html>
)";

// The frame loads the page once the stream says which save it shows, so that no save made between
// this page's load and the stream's start is missed; a save it has shown already is not loaded
// again when the stream comes back after a break. The reader's place in the page is kept.
const std::string_view kLiveScript = R"('use strict';
const frame = document.getElementById('theme');
const line = document.getElementById('save');
let shown = null;
let scrolled = 0;
frame.addEventListener('load', () => {
  const view = frame.contentWindow;
  view.scrollTo(0, scrolled);
  document.title = view.document.title + ' (watch)';
});
const events = new EventSource('/events');
events.addEventListener('save', (event) => {
  line.textContent = event.data;
  line.className = '';
  if (event.lastEventId === shown) return;
  shown = event.lastEventId;
  if (frame.contentWindow && frame.getAttribute('src')) {
    scrolled = frame.contentWindow.scrollY;
    frame.contentWindow.location.replace('/page');
  } else {
    frame.setAttribute('src', '/page');
  }
});
events.addEventListener('error', () => {
  line.textContent = 'the watch has stopped: this page shows the last save it told of';
  line.className = 'stopped';
});
)";

const std::string_view kLiveStyle = R"(html, body { margin: 0; height: 100%; }
body { display: flex; flex-direction: column; font: 13px/1.4 system-ui, sans-serif; }
#save { margin: 0; padding: 4px 10px; background: #20242a; color: #f0f0f0;
  white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
#save.stopped { background: #8a1c1c; }
#theme { flex: 1; border: 0; width: 100%; }
)";

}  // namespace veneerkit::tool
