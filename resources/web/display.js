// The hall display in a browser: shows the console's display state as it arrives over a
// WebSocket; it sends nothing back. Texts come from the console; nothing here is inserted as
// markup, so a delegate's name is always shown as text.
"use strict";

(function () {
  const params = new URLSearchParams(window.location.search);
  const key = params.get("key") || "";
  const pinned = params.get("page");
  const pages = ["speakers", "vote", "time", "welcome", "summary"];
  let latest = null;
  let retry = 500;

  const byId = (id) => document.getElementById(id);

  function setText(id, text) {
    const element = byId(id);
    if (element.textContent !== text) element.textContent = text;
  }

  function fillHead(table, columns) {
    const head = table.tHead;
    const row = document.createElement("tr");
    const number = document.createElement("th");
    number.className = "number";
    row.appendChild(number);
    for (const title of columns) {
      const cell = document.createElement("th");
      cell.textContent = title;
      row.appendChild(cell);
    }
    head.replaceChildren(row);
  }

  function fillRows(table, rows) {
    const body = table.tBodies[0];
    const fresh = [];
    rows.forEach((cells, index) => {
      const row = document.createElement("tr");
      const number = document.createElement("td");
      number.className = "number";
      number.textContent = String(index + 1);
      row.appendChild(number);
      for (const text of cells) {
        const cell = document.createElement("td");
        cell.textContent = text;
        row.appendChild(cell);
      }
      fresh.push(row);
    });
    body.replaceChildren(...fresh);
  }

  // Each speaker with the speaking time the console shows for the channel.
  function fillChannels(channels) {
    const items = channels.map((channel) => {
      const item = document.createElement("li");
      const name = document.createElement("span");
      name.textContent = channel.speaker;
      const time = document.createElement("span");
      time.className = "clock";
      time.textContent = channel.time;
      item.append(name, time);
      return item;
    });
    byId("channels").replaceChildren(...items);
    byId("channels").closest("footer").classList.toggle("timed", channels.length > 0);
  }

  function applyTexts(texts) {
    document.title = texts.title;
    if (texts.language) document.documentElement.lang = texts.language;
    for (const element of document.querySelectorAll("[data-text]")) {
      const text = texts[element.dataset.text];
      if (typeof text === "string" && element.textContent !== text) element.textContent = text;
    }
    fillHead(byId("speakers"), texts.listColumns);
    fillHead(byId("replies"), texts.listColumns);
    fillHead(byId("vote-rows"), texts.voteColumns);
  }

  // A viewer may pin a page, or the vote page's seating view with "seating". Answers whether
  // the seating view is on show.
  function showPage(state) {
    const seatingPinned = pinned === "seating";
    const page = seatingPinned ? "vote" : pages.includes(pinned) ? pinned : state.page;
    const view = seatingPinned ? "seating" : state.voteView;
    for (const name of pages) byId("page-" + name).hidden = name !== page;
    byId("vote-bars-view").hidden = view !== "bars";
    byId("vote-seating-view").hidden = view !== "seating";
    byId("vote-table-view").hidden = view === "bars" || view === "seating";
    document.body.dataset.page = page;
    return page === "vote" && view === "seating";
  }

  // The seating view as the console draws it, fetched only while it is on show and then only
  // when its version moved; an empty box, as in the hall, while no view is open.
  function showSeating(version, shown) {
    const image = byId("seating");
    if (version === 0) {
      image.hidden = true;
      image.removeAttribute("src");
      return;
    }
    if (!shown) return;
    const source = "seating.png?v=" + version + "&key=" + encodeURIComponent(key);
    if (image.getAttribute("src") !== source) image.src = source;
    image.hidden = false;
  }

  // The decision line of the result pages, in the colours the console chose for it.
  function showDecision(decision) {
    ["vote-decision", "summary-decision"].forEach((id) => {
      const line = byId(id);
      line.hidden = decision === null || decision === undefined;
      if (line.hidden) return;
      line.textContent = decision.verdict + " \u2014 " + decision.reason;
      line.style.color = decision.color;
      line.style.backgroundColor = decision.background;
    });
  }

  function render(state) {
    if (latest === null || JSON.stringify(latest.texts) !== JSON.stringify(state.texts))
      applyTexts(state.texts);
    latest = state;
    const seatingShown = showPage(state);

    const queue = state.queue;
    setText("queue-matter", queue.matter);
    setText("speaker-count", queue.speakerCount);
    setText("reply-count", queue.replyCount);
    byId("reply-count-box").hidden = !queue.replyCountShown;
    byId("replies").hidden = !queue.replyGrid;
    setText("current-speakers", queue.currentSpeakers);
    fillChannels(queue.channels);
    fillRows(byId("speakers"), queue.speakers);
    fillRows(byId("replies"), queue.replies);

    const vote = state.vote;
    setText("vote-matter", vote.matter);
    setText("vote-time-left", vote.time);
    setText("vote-time", vote.time);
    setText("yes-description", vote.yesDescription);
    setText("no-description", vote.noDescription);
    setText("yes-weight", vote.yes);
    setText("no-weight", vote.no);
    setText("abstain-weight", vote.abstain);
    setText("total-weight", vote.total);
    setText("summary-yes", vote.yes);
    setText("summary-no", vote.no);
    setText("summary-abstain", vote.abstain);
    setText("summary-absent", vote.absent);
    ["yes", "abstain", "no"].forEach((name, index) => {
      const percent = Math.max(0, Math.min(100, vote.meters[index]));
      byId("meter-" + name).style.height = percent + "%";
      setText("meter-" + name + "-text", percent + " %");
    });
    fillRows(byId("vote-rows"), vote.rows);
    showDecision(vote.decision);
    showSeating(state.seatingVersion, seatingShown);

    setText("welcome-text", state.welcome.text);
    // The picture the hall shows: welcome or goodbye, fetched again when that changes.
    const greeting = "greeting.png?key=" + encodeURIComponent(key) + "&g=" + state.welcome.greeting;
    if (byId("greeting").getAttribute("src") !== greeting) byId("greeting").src = greeting;
  }

  function connect() {
    const scheme = window.location.protocol === "https:" ? "wss:" : "ws:";
    const address = scheme + "//" + window.location.host + "/ws?key=" + encodeURIComponent(key);
    const socket = new WebSocket(address);
    socket.binaryType = "arraybuffer";
    const decoder = new TextDecoder("utf-8");
    socket.onopen = () => {
      retry = 500;
      byId("offline").hidden = true;
    };
    socket.onmessage = (event) => {
      const text = typeof event.data === "string" ? event.data : decoder.decode(event.data);
      render(JSON.parse(text));
    };
    socket.onclose = () => {
      if (latest !== null) {
        byId("offline").textContent = latest.texts.offline;
        byId("offline").hidden = false;
      }
      window.setTimeout(connect, retry);
      retry = Math.min(retry * 2, 5000);
    };
  }

  connect();
})();
