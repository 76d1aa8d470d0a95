// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Render.h"

#include "platform/LabelLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace teien {

// Paints the visible controls into one fixed-size RGB32 image through a single QPainter.
// renderClient selects and orders them, paintControl draws one clipped to its rectangle, and
// paintLabel adds the text and ruby that layOutLabel has placed. Windowless top-level controls
// come first, then each windowed one followed at once by its children, so a later window covers an
// earlier one together with its contents. The painter's clip, pen, font and transform are shared,
// so paintControl and paintLabel save them and restore them before returning.
const char* designFontFamily() {
    static const bool once = [] {
        QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
        return true;
    }();
    (void)once;
    return "ＭＳ Ｐゴシック";
}

namespace {

// Red sits in bits 16 to 23 and the top byte is ignored: 0xFF8000 gives 255, 128, 0.
QColor rgb(std::uint32_t c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

void paintLabel(QPainter& p, const Control& c, QRect r) {
    if (c.opaque) p.fillRect(r, rgb(c.backColor));
    const LabelLayout l = layOutLabel(c);
    p.save();
    p.translate(r.topLeft());
    if (l.scale != 1) p.scale(l.scale, l.scale);
    p.setFont(l.font);
    p.setPen(rgb(c.foreColor));
    // A run of ideographic spaces pushes Japanese text on, never collapses.
    const int ascent = QFontMetrics(l.font).ascent();
    for (const LabelRow& row : l.rows) {
        // Row tops are in layout units and the height in pixels, hence the scale: at 0.5, a row at
        // 38 lands on 19 and is dropped from a label 20 high. Stopping here relies on rows running
        // from top to bottom.
        if (row.top * l.scale >= r.height() - 1) break;
        // drawText takes the baseline, so the ascent is added; rubyHeight keeps a strip free above
        // the row for readings.
        p.drawText(0, row.top + l.rubyHeight + ascent, row.text);
    }
    if (l.rubyHeight > 0) {
        p.setFont(l.rubyFont);
        const QFontMetrics rm(l.rubyFont);
        for (const RubyMark& m : c.ruby) {
            const QRect under = l.span(m.from, m.to);
            if (under.isNull()) continue;
            const int w = rm.horizontalAdvance(m.reading);
            // Centred over its base text: a reading 24 wide over a centre at 50 starts at 38. A
            // wider one sticks out on both sides.
            p.drawText(under.center().x() - w / 2, under.top() - l.rubyHeight + rm.ascent(),
                       m.reading);
        }
    }
    p.restore();
}

void paintControl(QPainter& p, const Control& c) {
    const QRect r(c.absLeft(), c.absTop(), c.width, c.height);
    p.save();
    // Intersecting, not replacing, keeps the clip renderClient sets for children, which would
    // otherwise paint over their window's border.
    p.setClipRect(r, Qt::IntersectClip);
    switch (c.kind) {
    case ControlKind::Label:
        paintLabel(p, c, r);
        break;
    case ControlKind::Image:
        if (!c.picture.isNull()) p.drawImage(r.topLeft(), c.picture);
        break;
    case ControlKind::Shape:
        p.setBrush(Qt::NoBrush);
        if (c.border > 2) {
            // A thick frame: the colour between two black lines, plain on any background.
            const auto ring = [&](QRect outer, int width, const QColor& colour) {
                p.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
                // QRect's bottom() is the last row inside: for top 0, height 10 and width 4, the
                // band starts at 9 - 4 + 1 = 6 and fills rows 6 to 9.
                p.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width),
                           colour);
                p.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
                p.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()),
                           colour);
            };
            ring(r, c.border, Qt::black);
            // Painted over the black ring, one pixel in: with a border of 4, pixels 1 and 2 take
            // the colour while 0 and 3 stay black.
            ring(r.adjusted(1, 1, -1, -1), c.border - 2, rgb(c.foreColor));
            break;
        }
        p.setPen(rgb(c.foreColor));
        // A one-pixel pen draws a rectangle one pixel wider and higher than given, so without the
        // shrink the right and bottom edges would be clipped away.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    case ControlKind::PictureBox: {
        p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
        if (c.border > 0) { // sunken: dark above and left, light below and right
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawLine(r.left(), r.top(), r.right(), r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
            p.setPen(QColor(0x69, 0x69, 0x69));
            p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
            p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
            // Drawn after the dark edges, so the light lines win the top right and bottom left
            // corners they share.
            p.setPen(Qt::white);
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            p.setPen(QColor(0xE3, 0xE3, 0xE3));
            p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
            p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
        }
        const QRect inner = r.adjusted(c.border, c.border, -c.border, -c.border);
        p.setClipRect(inner, Qt::IntersectClip);
        if (!c.picture.isNull())
            p.drawImage(inner.topLeft(), c.picture);
        else if (c.canvas)
            p.fillRect(inner, Qt::black);
        break;
    }
    // Other kinds draw nothing; a child can still arrive here, as only top-level controls pass
    // through shown.
    default:
        break;
    }
    p.restore();
}

} // namespace

QImage renderClient(const std::vector<Control*>& controls) {
    QImage img(kClientWidth, kClientHeight, QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    auto layer = [&](auto pred) {
        std::vector<Control*> list;
        for (Control* c : controls)
            if (c->visible && pred(c)) list.push_back(c);
        // Stable, so controls of equal zOrder keep their order in the list and the later one ends
        // on top.
        std::stable_sort(list.begin(), list.end(),
                         [](Control* a, Control* b) { return a->zOrder < b->zOrder; });
        return list;
    };
    auto shown = [](Control* c) {
        // The page buffer lies below the client area and is never seen; timers and the
        // media control have no look of their own.
        return c->kind != ControlKind::TextBox && c->kind != ControlKind::Timer &&
               c->kind != ControlKind::MediaControl;
    };
    for (Control* c : layer([&](Control* c) { return !c->parent && !c->windowed() && shown(c); }))
        paintControl(p, *c);
    for (Control* w : layer([&](Control* c) { return !c->parent && c->windowed() && shown(c); })) {
        paintControl(p, *w);
        p.save();
        p.setClipRect(QRect(w->innerLeft(), w->innerTop(), w->width - 2 * w->border,
                            w->height - 2 * w->border));
        // A copy drawn in a window's place keeps its children.
        for (Control* child : layer([w](Control* c) {
                 return c->parent == w || (w->drawnFor && c->parent == w->drawnFor);
             }))
            paintControl(p, *child);
        p.restore();
    }
    return img;
}

} // namespace teien
