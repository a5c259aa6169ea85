#include "pages/preview_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "pages/html_text.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

// The drawing's largest size on the page, in CSS pixels: as wide as a card for a few boxes, up to
// the page's width for many, so that each box keeps room for its label.
constexpr double kNarrowest = 440;
constexpr double kWidest = 1100;
constexpr double kWidthPerBox = 60;
constexpr double kHeightPerWidth = 0.75;
// The list of boxes the drawing does not name is folded when longer than this.
constexpr std::size_t kListedOpen = 8;
// Wider than this, the drawing takes the part's whole width instead of a card's.
constexpr double kCardWidth = 460;
// Placing labels costs the square of the boxes drawn; past these the smallest are listed instead.
constexpr std::size_t kMostBoxesDrawn = 150;
// Labels in page pixels: the font size, the width each character is given (the text is fitted to
// it, so that a label's extent is known here), and the room between a label and a border.
constexpr double kFontSize = 11;
constexpr double kCharacterWidth = 0.62 * kFontSize;
constexpr double kLineHeight = 1.2 * kFontSize;
constexpr double kInset = 2;
// Borders scale with the drawing, as labels do, so that where one clears the other it does at
// whatever size the page shows the drawing.
constexpr double kBorder = 1.5;

struct Placed {
    const PreviewBox* box = nullptr;
    std::int64_t area = 0;
    std::optional<std::size_t> parent;
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool hasChildren = false;
};

// In the drawing's units.
struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool Overlaps(const Area& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool Holds(const Area& other) const {
        return left <= other.left && top <= other.top && other.right <= right &&
               other.bottom <= bottom;
    }
    Area Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
};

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
            if (outer.area <= inner.area || !FitsInside(inner.box->rectangle, outer.box->rectangle))
                continue;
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
    for (std::size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = i;
    for (const std::size_t i : order) {
        Placed box = placed[i];
        if (box.parent) box.parent = newIndex[*box.parent];
        sorted.push_back(box);
    }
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

Area AreaOf(const Placed& box) {
    return {static_cast<double>(box.x), static_cast<double>(box.y),
            static_cast<double>(box.x + box.box->rectangle.width),
            static_cast<double>(box.y + box.box->rectangle.height)};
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

// Characters as a reader counts them: a surrogate pair is one.
std::size_t CharacterCount(std::u16string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char16_t unit) { return unit < 0xDC00 || unit > 0xDFFF; }));
}

struct Label {
    Area area;
    std::string text;        // HTML already
    std::size_t length = 0;  // in characters
    bool number = false;     // stands for the box, which the list under the drawing names
};

class LabelPlacer {
public:
    LabelPlacer(std::vector<Placed> placed, double scale)
        : placed_(std::move(placed)), scale_(scale) {
        for (const Placed& box : placed_) areas_.push_back(AreaOf(box));
    }

    // The first of the box's labels, long to short, that fits inside the box and crosses no other
    // box or label, at the top of the box or, for a window, at its foot first; nothing when none
    // fits.
    std::optional<Label> LabelFor(std::size_t index) {
        const Placed& box = placed_[index];
        const std::string name = HtmlEscaped(box.box->section);
        const std::size_t nameLength = CharacterCount(box.box->section);
        const std::string size = RectangleText(box.box->rectangle);
        const std::string number = std::to_string(index + 1);
        // The size's "×" is two bytes, and a space comes before it.
        const Label texts[] = {
            {{},
             name + " <tspan class=\"dim\">" + size + "</tspan>",
             nameLength + size.size(),
             false},
            {{}, name, nameLength, false},
            {{}, number, number.size(), true},
        };
        const Area& own = areas_[index];
        const double inset = kInset / scale_;
        const double height = kLineHeight / scale_;
        const double top = own.top + inset;
        const double foot = own.bottom - inset - height;
        for (const Label& text : texts) {
            const double width = static_cast<double>(text.length) * kCharacterWidth / scale_;
            const double places[] = {box.hasChildren ? foot : top, box.hasChildren ? top : foot};
            for (const double y : places) {
                const Area area{own.left + inset, y, own.left + inset + width, y + height};
                if (!Clear(index, area)) continue;
                labels_.push_back({area, text.text, text.length, text.number});
                return labels_.back();
            }
        }
        return std::nullopt;
    }

private:
    bool Clear(std::size_t index, const Area& label) const {
        if (!areas_[index].Grown(-kInset / scale_ / 2).Holds(label)) return false;
        // Half a border's stroke and a little air.
        const double margin = (kBorder / 2 + 1.5) / scale_;
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            // A box that holds the labelled one keeps its borders outside it.
            if (i == index || areas_[i].Holds(areas_[index])) continue;
            if (areas_[i].Grown(margin).Overlaps(label)) return false;
        }
        for (const Label& other : labels_)
            if (other.area.Overlaps(label)) return false;
        return true;
    }

    std::vector<Placed> placed_;
    double scale_;
    std::vector<Area> areas_;
    std::vector<Label> labels_;
};

}  // namespace

LayoutHtml LayoutSvg(const std::vector<PreviewBox>& boxes) {
    std::vector<const PreviewBox*> drawable;
    std::string listed;
    std::size_t listedCount = 0;
    const auto list = [&](const std::string& item) {
        listed += "<li>" + item + "</li>";
        ++listedCount;
    };
    for (const PreviewBox& box : boxes) {
        if (box.rectangle.width > 0 && box.rectangle.height > 0)
            drawable.push_back(&box);
        else
            list(HtmlEscaped(box.section) + " " + RectangleText(box.rectangle) +
                 ": no area, not drawn");
    }
    if (drawable.size() > kMostBoxesDrawn) {
        std::stable_sort(drawable.begin(), drawable.end(),
                         [](const PreviewBox* a, const PreviewBox* b) {
                             return std::int64_t{a->rectangle.width} * a->rectangle.height >
                                    std::int64_t{b->rectangle.width} * b->rectangle.height;
                         });
        for (auto box = drawable.begin() + kMostBoxesDrawn; box != drawable.end(); ++box)
            list(HtmlEscaped((*box)->section) + " " + RectangleText((*box)->rectangle) +
                 ": not drawn, only the " + std::to_string(kMostBoxesDrawn) + " largest boxes are");
        drawable.resize(kMostBoxesDrawn);
    }
    LayoutHtml layout;
    std::string& html = layout.html;
    if (!drawable.empty()) {
        std::vector<Placed> placed = Place(drawable);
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
        const double widest = std::clamp(kWidthPerBox * static_cast<double>(drawable.size() + 5),
                                         kNarrowest, kWidest);
        const double scale = std::min(widest / width, widest * kHeightPerWidth / height);
        layout.wide = width * scale > kCardWidth;
        // Sizes in page pixels, turned into the drawing's units.
        const double pad = 6 / scale;
        html += "<svg class=\"layout\" role=\"img\" width=\"" + Number(width * scale + 12) +
                "\" height=\"" + Number(height * scale + 12) + "\" viewBox=\"" +
                Number(static_cast<double>(minX) - pad) + " " +
                Number(static_cast<double>(minY) - pad) + " " + Number(width + 2 * pad) + " " +
                Number(height + 2 * pad) + "\" stroke-width=\"" + Number(kBorder / scale) + "\">";
        for (const Placed& box : placed) {
            const ControlRectangle& r = box.box->rectangle;
            html += "<rect x=\"" + std::to_string(box.x) + "\" y=\"" + std::to_string(box.y) +
                    "\" width=\"" + std::to_string(r.width) + "\" height=\"" +
                    std::to_string(r.height) + "\" fill=\"" +
                    (box.box->fill ? HexRgb(*box.box->fill) : std::string("none")) +
                    "\" data-section=\"" + HtmlEscaped(box.box->section) + "\"></rect>";
        }
        // Labels last, so that no box is drawn over one.
        LabelPlacer drawing(placed, scale);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const std::optional<Label> label = drawing.LabelFor(i);
            const std::string named =
                HtmlEscaped(placed[i].box->section) + " " + RectangleText(placed[i].box->rectangle);
            if (!label) {
                list(named + ": too small to label");
                continue;
            }
            html += "<text" + std::string(label->number ? " class=\"number\"" : "") + " x=\"" +
                    Number(label->area.left) + "\" y=\"" +
                    Number(label->area.top + 0.95 * kFontSize / scale) + "\" font-size=\"" +
                    Number(kFontSize / scale) + "\" stroke-width=\"" + Number(3 / scale) +
                    "\" textLength=\"" + Number(label->area.right - label->area.left) +
                    "\" lengthAdjust=\"spacingAndGlyphs\">" + label->text + "</text>";
            if (label->number) list(label->text + ": " + named);
        }
        html += "</svg>";
    }
    if (listedCount != 0)
        html +=
            "<details class=\"boxes\"" + std::string(listedCount <= kListedOpen ? " open" : "") +
            "><summary>" + std::to_string(listedCount) + (listedCount == 1 ? " box" : " boxes") +
            " not named in the drawing</summary><ul class=\"boxes\">" + listed + "</ul></details>";
    return layout;
}

}  // namespace veneerkit::tool
