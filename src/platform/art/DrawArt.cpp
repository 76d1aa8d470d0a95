// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the pictures, icons and pointers built into the program, in our own style, at build
// time: drawing them at every start cost a sixth of the time to the first frame, and decoding
// PNG files nearly as much, so they are kept as bare pixels.
#include "platform/DesignArt.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace teien::art {

namespace {

const QColor kGold(214, 178, 96);
const QColor kRose(196, 64, 88);

// QImage leaves new pixels uninitialised, so the fill has to come before any drawing that covers
// only part of the picture.
QImage blank(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Fills a triangle whose tip lies at the given point, its body trailing back by size and 1.2 times
// size across. Angle 0 points right; since y grows downward, 90 points down and 180 left. The
// painter's state is put back at the end, so arrows drawn one after another each take plain
// picture coordinates.
void arrow(QPainter& p, QPointF tip, double size, double angleDeg, QColor c) {
    p.save();
    p.translate(tip);
    p.rotate(angleDeg);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(-size, -size * 0.6);
    path.lineTo(-size, size * 0.6);
    path.closeSubpath();
    p.fillPath(path, c);
    p.restore();
}

QImage drawIcon(Icon which) {
    // The wide pictures have their middle at x 17.5 instead of 16, which is where Stop's block
    // from x 9 to 26 is centred.
    const bool wide = which == Icon::Stop || which == Icon::ListBack || which == Icon::ListGo;
    QImage img = blank(wide ? 35 : 32, 32, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = img.width() / 2.0, cy = 16;
    switch (which) {
    case Icon::Ahead:
        // In the 32-pixel picture the tip is at (18, 25) and the body rises 12 pixels, to y 13.
        arrow(p, {cx + 2, cy + 9}, 12, 90, kRose);
        break;
    case Icon::Select:
        p.setBrush(kRose);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(cx, cy), 9, 9);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(cx, cy), 4, 4);
        break;
    case Icon::PageBack:
        arrow(p, {6, cy}, 14, 180, kGold);
        break;
    case Icon::PageGo:
        arrow(p, {26, cy}, 14, 0, kGold);
        break;
    case Icon::Back:
        p.setPen(QPen(kGold, 3));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This one runs from the top through the left and the bottom to the right, leaving the
        // upper right quarter open for the arrowhead.
        p.drawArc(QRectF(7, 7, 18, 18), 90 * 16, 270 * 16);
        arrow(p, {16, 6}, 7, 180, kGold);
        break;
    case Icon::Play:
        arrow(p, {25, cy}, 16, 0, kGold);
        break;
    case Icon::Stop:
        p.fillRect(QRectF(9, 8, 17, 16), kGold);
        break;
    case Icon::ListBack:
        // The tips are 11 apart and each body is 10 long, so a one-pixel gap keeps the two arrows
        // apart.
        arrow(p, {5, cy}, 10, 180, kGold);
        arrow(p, {16, cy}, 10, 180, kGold);
        break;
    case Icon::ListGo:
        arrow(p, {30, cy}, 10, 0, kGold);
        arrow(p, {19, cy}, 10, 0, kGold);
        break;
    case Icon::Program: {
        // The corners lie about 22.6 from the centre, beyond the radius of 16, and take the outer
        // green unchanged.
        QRadialGradient g(cx, cy, 16);
        g.setColorAt(0, kGold);
        g.setColorAt(1, QColor(40, 80, 48));
        p.fillRect(img.rect(), g);
        p.setBrush(kRose);
        p.setPen(Qt::NoPen);
        // Five petals, 72 degrees apart, each reaching from the centre to 12 pixels out. Without
        // the save and restore the turns and shifts would add up from one petal to the next.
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(cx, cy);
            p.rotate(72 * i);
            p.drawEllipse(QPointF(0, -6), 3.5, 6);
            p.restore();
        }
        break;
    }
    }
    return img;
}

// The gradient covers the whole picture, so the new image needs no fill first.
QImage drawTitleButton(const QString& label) {
    QImage img(211, 26, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 26);
    g.setColorAt(0, QColor(60, 36, 28));
    g.setColorAt(1, QColor(24, 12, 10));
    p.fillRect(img.rect(), g);
    p.setPen(kGold);
    // A one-pixel outline reaches one pixel past the given width and height, so 210 by 25 frames
    // all of the 211 by 26 picture.
    p.drawRect(0, 0, 210, 25);
    QFont f("IPAPGothic");
    // Sized in pixels, not points, so the label does not change with the screen resolution of the
    // build machine.
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, label);
    return img;
}

// Locked leaves the switch and shares the final return with a value outside the enum, so there is
// a picture for either.
QImage drawButton(Button which) {
    switch (which) {
    case Button::NewGame:
        return drawTitleButton(QStringLiteral("NEW GAME"));
    case Button::LoadGame:
        return drawTitleButton(QStringLiteral("LOAD GAME"));
    case Button::End:
        return drawTitleButton(QStringLiteral("ゲーム終了"));
    case Button::Locked:
        break;
    }
    return drawTitleButton(QStringLiteral("？？？"));
}

// The index changes only the colour at the top of the sky: 0 is bluish, another value reddish. The
// rest is the same in each picture.
QImage drawMasterPicture(int index) {
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, index == 0 ? QColor(24, 20, 56) : QColor(56, 24, 40));
    sky.setColorAt(0.7, QColor(120, 64, 72));
    sky.setColorAt(1, QColor(32, 48, 32));
    p.fillRect(img.rect(), sky);
    // A hedge and an arch: the garden gate.
    p.setBrush(QColor(24, 56, 32));
    p.setPen(Qt::NoPen);
    p.drawRect(0, 360, 640, 120);
    p.setPen(QPen(QColor(20, 16, 12), 10));
    p.setBrush(Qt::NoBrush);
    // The upper half of an ellipse centred on y 280. It ends at x 220 and x 420 on that height,
    // exactly where the two posts begin.
    p.drawArc(QRectF(220, 150, 200, 260), 0, 180 * 16);
    p.drawLine(220, 280, 220, 420);
    p.drawLine(420, 280, 420, 420);
    QFont f("IPAPGothic");
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(kGold);
    p.drawText(QRect(0, 40, 640, 80), Qt::AlignCenter, QStringLiteral("ヴェルモラ庭園"));
    return img;
}

// Unlike the icons, a pointer needs an alpha channel, so that what lies under it shows around the
// hand. The shape is the same for each pointer; only the fill tells Ahead from the others.
QImage drawCursor(Icon which) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.moveTo(4, 2);
    hand.lineTo(4, 24);
    hand.lineTo(10, 18);
    hand.lineTo(15, 28);
    hand.lineTo(19, 26);
    hand.lineTo(14, 16);
    hand.lineTo(22, 16);
    hand.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(which == Icon::Ahead ? kRose : kGold);
    p.drawPath(hand);
    return img;
}

} // namespace

} // namespace teien::art

// teien_draw_art FOLDER: every picture, under the names the program looks for.
int main(int argc, char** argv) {
    using namespace teien::art;
    // Qt's fonts need the application object, so it has to exist before the font check and the
    // first label.
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong arguments; 1 means a missing font, a folder that cannot be made or a
    // picture that was not written.
    if (argc != 2) return 2;
    // Another face would draw the Japanese labels as boxes, or not at all.
    if (QFontInfo(QFont(QStringLiteral("IPAPGothic"))).family() != QStringLiteral("IPAPGothic")) {
        std::fprintf(stderr, "teien_draw_art: the font IPAPGothic (fonts-ipafont-gothic) is "
                             "not installed\n");
        return 1;
    }
    const QDir out(
        QFile::decodeName(argv[1])); // the build's own folder, in the file system's encoding
    // Makes the folder itself along with its missing parents, and succeeds when it is already
    // there.
    if (!out.mkpath(QStringLiteral("."))) return 1;
    bool ok = true;
    // Writes the header, then the pixel rows, both in this machine's byte order. The formats used
    // here take four bytes a pixel, so rows have no padding: a title button is 211 * 26 * 4 =
    // 21944 bytes after its header.
    const auto save = [&](const QImage& image, const QString& name) {
        QFile file(out.filePath(name + QStringLiteral(".pixels")));
        const ArtHeader header{quint32(image.width()), quint32(image.height()),
                               quint32(image.format())};
        // The earlier result is tested last on purpose: after one failure the remaining pictures
        // are still written, yet ok stays false.
        ok = file.open(QIODevice::WriteOnly) &&
             file.write(reinterpret_cast<const char*>(&header), sizeof header) == sizeof header &&
             file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) ==
                 image.sizeInBytes() &&
             ok;
    };
    // The file number is the enum value, so reordering Icon or Button changes which picture a name
    // holds.
    for (int i = 0; i < kIcons; ++i)
        save(drawIcon(Icon(i)), artName("icon", i));
    for (int i = 0; i < kButtons; ++i)
        save(drawButton(Button(i)), artName("button", i));
    for (int i = 0; i < 2; ++i)
        save(drawMasterPicture(i), artName("master", i));
    // Only these two have pointers, and their files carry the Icon values, not a count from 0.
    for (Icon i : {Icon::Ahead, Icon::Select})
        save(drawCursor(i), artName("cursor", int(i)));
    return ok ? 0 : 1;
}
