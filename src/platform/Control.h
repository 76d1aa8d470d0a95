// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The old window's controls as plain data. The front end paints this model and routes the
// pointer to it; the game reads and writes it directly, as the old handlers did.
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace teien {

enum class ControlKind { PictureBox, Image, Label, TextBox, Shape, Timer, MediaControl };

enum class Cursor { Arrow, Ahead, Select, Caption };

// Small kana drawn over a span of a label's text: indices into its caption as drawn ("\r\n" as
// one "\n").
struct RubyMark {
    int from = 0, to = 0;
    QString reading;
};

struct Font {
    int pixelSize = 0;  // 0: the system's default label font
    std::string family; // empty: the design's font
};

struct Control {
    std::string name; // as in the design: "imgSel(0)"
    ControlKind kind = ControlKind::Image;
    Control* parent = nullptr;         // Picture1 for the title buttons and Shape1
    const Control* drawnFor = nullptr; // a copy painted in this control's place: that control
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    std::string caption; // UTF-8
    std::uint32_t foreColor = 0x000000;
    std::uint32_t backColor = 0xF0F0F0;
    bool opaque = false; // labels: paint the background
    Font font;
    bool wrapWords = false; // labels: lines break at spaces rather than anywhere
    // Labels: where something is drawn over the text (client coordinates). Lines of text of our
    // own (fitLines) end short of it, and only whole lines are shown, the last with an ellipsis
    // when more did not fit; the game's own labels are drawn as the old ones were.
    QRect keepClear;
    bool fitLines = false;
    // Labels: readings drawn over the text, in a band above each line; a page that would then
    // no longer fit is drawn smaller as a whole, its lines as they were.
    std::vector<RubyMark> ruby;
    int border = 0; // picture boxes: the sunken border's width
    // Images and picture boxes: what is shown. A picture box keeps a persistent image that
    // drawing writes into.
    QImage picture;
    // A picture box drawn into (Picture1): its image is made at the box's inner size, black, the
    // first time something draws into it; until then the box shows that black holding nothing.
    bool canvas = false;
    std::string picturePath; // the file last loaded, "design" for the built-in picture, or ""
    qint64 pictureKey = 0;   // the picture's cache key when loaded: unchanged, nothing drew on it
    int zOrder = 0;          // among siblings of the same layer, higher is nearer the viewer
    Cursor cursor = Cursor::Arrow;

    bool windowed() const {
        return kind == ControlKind::PictureBox || kind == ControlKind::TextBox ||
               kind == ControlKind::MediaControl;
    }
    QImage& surface() {
        if (picture.isNull() && canvas) {
            picture = QImage(width - 2 * border, height - 2 * border, QImage::Format_RGB32);
            picture.fill(Qt::black);
        }
        return picture;
    }
    // Left and top of the inner area in client coordinates.
    int innerLeft() const { return absLeft() + border; }
    int innerTop() const { return absTop() + border; }
    int absLeft() const { return parent ? parent->innerLeft() + left : left; }
    int absTop() const { return parent ? parent->innerTop() + top : top; }
    bool contains(int x, int y) const {
        return x >= absLeft() && y >= absTop() && x < absLeft() + width && y < absTop() + height;
    }
};

// Gives a control its design name, kind and rectangle.
inline void place(Control& c, const char* name, ControlKind kind, int left, int top, int width,
                  int height) {
    c.name = name;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
}

struct Timer {
    std::string name;
    int interval = 0;
    bool enabled = false;
    std::int64_t due = 0; // virtual or real time of the next tick while enabled
};

struct MenuItem {
    std::string name;    // design name: "SEOn"
    std::string caption; // UTF-8: "あり"
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItem*> children;
    MenuItem* parent = nullptr;
    std::string path() const { return parent ? parent->path() + "/" + caption : caption; }
};

} // namespace teien
