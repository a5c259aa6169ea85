// Places what the fonts' measures decide in each drawn host (svg.host), as the viewer lays out its
// window with the measures of its fonts: the buttons' widths, the lines, the selection, the
// caret, the gutter and the status bar. Theme text reaches this script only as text content and
// attribute values, which it measures and never runs.
const measurer = document.createElement("canvas").getContext("2d");

// The measures of the font a group's text is drawn in, in whole pixels as the viewer's are.
function fontOf(group) {
  measurer.font = group.getAttribute("font-size") + "px " + group.getAttribute("font-family");
  const sample = measurer.measureText("Hg");
  const ascent = Math.round(sample.fontBoundingBoxAscent);
  const height = ascent + Math.round(sample.fontBoundingBoxDescent);
  const font = measurer.font;
  // GDI advances by whole pixels a glyph, without kerning: text is as wide as its characters'
  // rounded widths together.
  const advances = new Map();
  const advance = character => {
    if (!advances.has(character)) advances.set(character, Math.round(measurer.measureText(character).width));
    return advances.get(character);
  };
  return {
    ascent,
    height,
    width: text => {
      measurer.font = font;
      let width = 0;
      for (const character of text) width += advance(character);
      return width;
    },
  };
}

function place(element, attributes) {
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
}

// Text set in a box of that height, centred as a single line is.
function centred(font, top, height) {
  return top + Math.floor((height - font.height) / 2) + font.ascent;
}

// Text too wide for its room loses its end to "...", as the viewer's status bar draws it.
function endWithEllipsis(element, font, room) {
  const text = element.textContent;
  if (font.width(text) <= room) return;
  let fits = 0, over = text.length;
  while (over - fits > 1) {
    const middle = Math.floor((fits + over) / 2);
    if (font.width(text.slice(0, middle) + "...") <= room) fits = middle; else over = middle;
  }
  element.textContent = text.slice(0, fits) + "...";
}

function layOutStatus(host, clientWidth, clientHeight) {
  const status = host.querySelector("g.status");
  const font = fontOf(status);
  const height = font.height + Number(host.dataset.statusPadding);
  const top = clientHeight - height;
  place(status.querySelector("rect.status-bar"), { y: top, height });
  place(status.querySelector("rect.status-rule"), { y: top });
  const margin = Number(host.dataset.textMargin);
  const text = status.querySelector("text.status-text");
  place(text, { x: margin, y: centred(font, top + 1, height - 1) });
  endWithEllipsis(text, font, clientWidth - 2 * margin);
  place(host.querySelector("svg.above-status"), { height: Math.max(0, top) });
  return top;
}

function layOutToolbar(host) {
  const bar = host.querySelector("g.toolbar");
  const font = fontOf(bar);
  const padding = Number(host.dataset.padding);
  const imageWidth = Number(bar.dataset.imageWidth);
  const height = Number(bar.dataset.buttonHeight);
  const top = Number(bar.dataset.top) + Number(host.dataset.buttonInset);
  let left = Number(bar.dataset.left) + padding;
  for (const button of bar.querySelectorAll("g.button")) {
    const label = button.querySelector("text.label");
    const textLeft = left + padding + (imageWidth > 0 ? imageWidth + padding : 0);
    const width = textLeft - left + font.width(label.textContent) + padding;
    place(button.querySelector("rect.hover"), { x: left, width });
    const image = button.querySelector("svg.button-image");
    if (image) place(image, { x: left + padding + Number(image.dataset.dx) });
    place(label, { x: textLeft, y: centred(font, top, height) });
    left += width + padding;
  }
}

function layOutEditor(host, statusTop) {
  const editor = host.querySelector("g.editor");
  const font = fontOf(editor);
  const left = Number(editor.dataset.left);
  const top = Number(editor.dataset.top);
  const height = Number(editor.dataset.height) > 0 ? Number(editor.dataset.height) : statusTop - top;
  place(editor.querySelector("rect.pane"), { height: Math.max(0, height) });
  const margin = Number(host.dataset.textMargin);
  const gutterWidth = font.width("0") * Number(host.dataset.gutterDigits) + 2 * margin;
  const gutter = editor.querySelector("g.gutter > *");
  place(gutter, { x: left, y: top, width: gutterWidth, height: Math.max(0, height) });
  const textLeft = left + gutterWidth + margin;
  const lines = [...editor.querySelectorAll("text.line")];
  const numbers = editor.querySelectorAll("text.number");
  const selections = [...editor.querySelectorAll("rect.selection")];
  const last = Math.max(...selections.map(rect => Number(rect.dataset.line)));
  lines.forEach((line, index) => {
    const lineTop = top + Math.floor(margin / 2) + index * font.height;
    place(line, { x: textLeft, y: lineTop + font.ascent });
    place(numbers[index], { x: left + gutterWidth - margin, y: lineTop + font.ascent });
    const selection = selections.find(rect => Number(rect.dataset.line) === index);
    if (!selection) return;
    // Lines wholly selected show their line break as one space's width of selection.
    const text = line.textContent;
    const right = index < last ? font.width(text + " ") : font.width(text.slice(0, Number(host.dataset.selectionEnd)));
    place(selection, { x: textLeft, y: lineTop, width: right, height: font.height });
    if (index === last)
      place(editor.querySelector("rect.caret"), { x: textLeft + right, y: lineTop, width: Number(host.dataset.caretWidth), height: font.height });
  });
}

for (const host of document.querySelectorAll("svg.host")) {
  const caption = host.querySelector("text.caption");
  endWithEllipsis(caption, fontOf(caption), Number(caption.dataset.room));
  const client = host.querySelector("svg.client");
  const statusTop = layOutStatus(host, Number(client.getAttribute("width")), Number(client.getAttribute("height")));
  layOutToolbar(host);
  layOutEditor(host, statusTop);
}
