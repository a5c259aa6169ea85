/*
 * Draws a set of rectangles as a nested layout in SVG. Boxes without area are set aside for a text
 * list; the rest are given parents by size and fit, sorted from large to small and moved from
 * parent-relative to absolute positions. The drawing is then scaled to the page from the bounds of
 * those positions, and the labels still show each rectangle's own numbers.
 */
#include "pages/preview_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "pages/html_text.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

// The drawing's largest size on the page, in CSS pixels.
constexpr double kMaxWidth = 440;
constexpr double kMaxHeight = 240;

// A box on its way through the layout: parent indexes the vector that holds the box, so it has to
// be translated when the boxes are reordered, and x and y are absolute once Place returns.
struct Placed {
    const PreviewBox* box = nullptr;
    std::int64_t area = 0;
    std::optional<std::size_t> parent;
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool hasChildren = false;
};

// The inner left and top are read as offsets within the outer box, so the outer box's own position
// plays no part. Sums are taken in 64 bits because two 32-bit values can overflow.
bool FitsInside(const ControlRectangle& inner, const ControlRectangle& outer) {
    return inner.left >= 0 && inner.top >= 0 &&
           std::int64_t{inner.left} + inner.width <= outer.width &&
           std::int64_t{inner.top} + inner.height <= outer.height;
}

// Each box's parent is the smallest larger box it fits in; areas grow along the chain, so it ends.
std::vector<Placed> Place(const std::vector<const PreviewBox*>& boxes) {
    std::vector<Placed> placed;
    for (const PreviewBox* box : boxes)
        placed.push_back({box, std::int64_t{box->rectangle.width} * box->rectangle.height,
                          std::nullopt, 0, 0, false});
    for (Placed& inner : placed) {
        for (std::size_t j = 0; j < placed.size(); ++j) {
            const Placed& outer = placed[j];
            // The strict comparison keeps a box from being its own parent, and two boxes of equal
            // area from holding each other.
            if (outer.area <= inner.area || !FitsInside(inner.box->rectangle, outer.box->rectangle))
                continue;
            // Between candidates of equal area the earlier one stays.
            if (!inner.parent || outer.area < placed[*inner.parent].area) inner.parent = j;
        }
    }
    // Larger boxes first, so that parents are placed, and drawn, before what they hold.
    std::vector<std::size_t> order(placed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return placed[a].area > placed[b].area; });
    std::vector<Placed> sorted;
    std::vector<std::size_t> newIndex(placed.size());
    // The parents found above are indexes into the unsorted list. If the input is C, A, B and the
    // order by size A, B, C, then newIndex is 2, 0, 1, and C's parent B moves from index 2 to 1.
    for (std::size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = i;
    for (const std::size_t i : order) {
        Placed box = placed[i];
        if (box.parent) box.parent = newIndex[*box.parent];
        sorted.push_back(box);
    }
    // A parent is strictly larger and so comes earlier, which means its x and y are already
    // absolute when a child adds them. With A at 10,20, B at 5,5 in A and C at 2,3 in B, B lands
    // at 15,25 and C at 17,28.
    for (Placed& box : sorted) {
        box.x = box.box->rectangle.left;
        box.y = box.box->rectangle.top;
        if (!box.parent) continue;
        Placed& parent = sorted[*box.parent];
        box.x += parent.x;
        box.y += parent.y;
        parent.hasChildren = true;
    }
    return sorted;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string RectangleText(const ControlRectangle& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "\xC3\x97" + std::to_string(r.height);
}

}  // namespace

// Returns an empty string for no boxes; the list of boxes without area follows the drawing, or
// stands alone when nothing can be drawn.
std::string LayoutSvg(const std::vector<PreviewBox>& boxes) {
    std::vector<const PreviewBox*> drawable;
    std::string flat;
    for (const PreviewBox& box : boxes) {
        if (box.rectangle.width > 0 && box.rectangle.height > 0)
            drawable.push_back(&box);
        else
            flat += "<li>" + HtmlEscaped(box.section) + " " + RectangleText(box.rectangle) +
                    ": no area, not drawn</li>";
    }
    std::string html;
    if (!drawable.empty()) {
        const std::vector<Placed> placed = Place(drawable);
        // The bounds start from a real box, not from zero, so a layout far from the origin gets no
        // empty margin.
        std::int64_t minX = placed[0].x, minY = placed[0].y;
        std::int64_t maxX = minX + placed[0].box->rectangle.width,
                     maxY = minY + placed[0].box->rectangle.height;
        for (const Placed& box : placed) {
            minX = std::min(minX, box.x);
            minY = std::min(minY, box.y);
            maxX = std::max(maxX, box.x + box.box->rectangle.width);
            maxY = std::max(maxY, box.y + box.box->rectangle.height);
        }
        const double width = static_cast<double>(maxX - minX);
        const double height = static_cast<double>(maxY - minY);
        // The tighter limit wins, and small layouts are enlarged too: 800 x 300 gives min(0.55,
        // 0.8) and is drawn 440 x 165. Neither divisor is zero, since each box here has a positive
        // width and height.
        const double scale = std::min(kMaxWidth / width, kMaxHeight / height);
        // Sizes in page pixels, turned into the drawing's units.
        const double pad = 6 / scale;
        // Dividing by the scale cancels the viewBox's scaling: at 0.5 the font is 22 units and
        // shows as 11 pixels. The 12 added to the size below is the 6 pixel pad on both sides.
        const double fontSize = 11 / scale;
        html += "<svg class=\"layout\" role=\"img\" width=\"" + Number(width * scale + 12) +
                "\" height=\"" + Number(height * scale + 12) + "\" viewBox=\"" +
                Number(static_cast<double>(minX) - pad) + " " +
                Number(static_cast<double>(minY) - pad) + " " + Number(width + 2 * pad) + " " +
                Number(height + 2 * pad) + "\">";
        // SVG paints later elements on top, so the order from Place keeps a large box from
        // covering those inside it.
        for (const Placed& box : placed) {
            const ControlRectangle& r = box.box->rectangle;
            const std::string name = HtmlEscaped(box.box->section);
            html += "<g class=\"box\"><rect x=\"" + std::to_string(box.x) + "\" y=\"" +
                    std::to_string(box.y) + "\" width=\"" + std::to_string(r.width) +
                    "\" height=\"" + std::to_string(r.height) + "\" fill=\"" +
                    (box.box->fill ? HexRgb(*box.box->fill) : std::string("none")) +
                    "\" vector-effect=\"non-scaling-stroke\" data-section=\"" + name + "\"></rect>";
            // A window's label goes to its foot, where the boxes inside it rarely are.
            const double labelY = box.hasChildren
                                      ? static_cast<double>(box.y + r.height) - 5 / scale
                                      : static_cast<double>(box.y) + 4 / scale + fontSize;
            html += "<text x=\"" + Number(static_cast<double>(box.x) + 5 / scale) + "\" y=\"" +
                    Number(labelY) + "\" font-size=\"" + Number(fontSize) + "\">" + name +
                    " <tspan class=\"dim\">" + RectangleText(r) + "</tspan></text></g>";
        }
        html += "</svg>";
    }
    if (!flat.empty()) html += "<ul class=\"flat-boxes\">" + flat + "</ul>";
    return html;
}

}  // namespace veneerkit::tool
