// Theme text reaches this script only as text content, which it compares and never runs.
// A row (class "row") shows when its text or the name of its group holds what is typed; a group
// (class "group": a card, a part, the palette, a block of compared keys) shows while a row of it
// does, and a folded part opens while the filter finds something in it.
const box = document.querySelector("input.filter");
const onlyDifferences = document.getElementById("only-differences");
let rows = null;
const groups = [...document.querySelectorAll(".group")];
const folded = [...document.querySelectorAll("details.folded")];

function textOf(row) {
  const group = row.closest(".group");
  const name = group && group.querySelector(".group-name");
  return (row.textContent + "\n" + (name ? name.textContent : "")).toLowerCase();
}

function filter() {
  const wanted = box.value.trim().toLowerCase();
  if (rows === null) rows = [...document.querySelectorAll(".row")].map(row => [row, textOf(row)]);
  for (const [row, text] of rows) row.hidden = wanted !== "" && !text.includes(wanted);
  // Rows the "only differences" switch hides count as hidden too.
  const shown = onlyDifferences && onlyDifferences.checked ? ".row:not([hidden]):not(.same)" : ".row:not([hidden])";
  for (const group of groups) group.hidden = wanted !== "" && group.querySelector(shown) === null;
  for (const details of folded) {
    if (wanted !== "" && !("closedBefore" in details.dataset)) {
      details.dataset.closedBefore = details.open ? "no" : "yes";
      details.open = true;
    } else if (wanted === "" && "closedBefore" in details.dataset) {
      details.open = details.dataset.closedBefore === "no";
      delete details.dataset.closedBefore;
    }
  }
}

box.hidden = false;
box.addEventListener("input", filter);
if (onlyDifferences) onlyDifferences.addEventListener("change", filter);
