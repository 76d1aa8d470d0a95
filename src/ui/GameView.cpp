// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GameView.h"

#include "comforts/Comforts.h"
#include "game/Form.h"
#include "platform/DesignArt.h"
#include "platform/Render.h"
#include "platform/Timeline.h"
#include "ui/MainWindow.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace teien {

// Draws the game's client area and turns pointer, wheel and key events into calls on the form and
// the reading comforts. An event is mapped to client coordinates or a key name and handed over,
// then done() lets the main window bring itself up to date, which leads to refresh() and a new
// frame_ if the painted controls changed. paintEvent() enlarges frame_ into scaled_ and records in
// placed_ where it went; clientPoint() reads placed_ to map the pointer back. scaled_ is a cache,
// so code that changes the frame, scale or fit has to empty it.
int FittingScale(QSize available, int extraWidth, int extraHeight) {
    // Integer division drops the part that does not fit: room for 2.7 client widths and 3.1
    // heights gives 2 and 3, so scale 2. Too little room gives 0 or less, which the clamp below
    // lifts to 1.
    const int byWidth = (available.width() - extraWidth) / kClientWidth;
    const int byHeight = (available.height() - extraHeight) / kClientHeight;
    return std::max(1, std::min(byWidth, byHeight));
}

QRect PlacedClient(QSize view, comforts::Fit fit) {
    QSize size;
    if (fit == comforts::Fit::Smooth || fit == comforts::Fit::Sharp) {
        size = QSize(kClientWidth, kClientHeight).scaled(view, Qt::KeepAspectRatio);
    } else {
        const int scale = FittingScale(view, 0, 0);
        size = QSize(kClientWidth * scale, kClientHeight * scale);
    }
    // A view smaller than the client area gives negative offsets, so the picture is cut on both
    // sides alike.
    return {QPoint((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size};
}

QImage SharpSource(const QImage& frame, QSize placed) {
    // Rounds up, so the painter only ever shrinks the result: a frame 800 wide placed at 1900
    // gives (1900 + 799) / 800 = 3. The frame must not be null, as its width is the divisor.
    const int up = std::max(1, (placed.width() + frame.width() - 1) / frame.width());
    return frame.scaled(frame.width() * up, frame.height() * up, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

QPoint ToClient(QPointF viewPoint, int scale) {
    // floor, not a plain cast, which rounds towards zero: at scale 2, x = -1 must give -1, outside
    // the client area, and not 0.
    return {static_cast<int>(std::floor(viewPoint.x() / scale)),
            static_cast<int>(std::floor(viewPoint.y() / scale))};
}

QImage ScaledImage(const QImage& image, int scale, qreal dpr) {
    const qreal factor = scale * dpr;
    QImage out = factor == 1.0
                     ? image
                     : image.scaled(static_cast<int>(std::lround(image.width() * factor)),
                                    static_cast<int>(std::lround(image.height() * factor)),
                                    Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // QImage shares its pixels until written to, so at factor 1 this tags a copy and leaves the
    // caller's image as it was.
    out.setDevicePixelRatio(dpr);
    return out;
}

std::string KeyName(int key, Qt::KeyboardModifiers modifiers) {
    std::string name;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = std::string(1, char('A' + (key - Qt::Key_A)));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        name = std::string(1, char('0' + (key - Qt::Key_0)));
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        name = "F" + std::to_string(key - Qt::Key_F1 + 1);
    else {
        switch (key) {
        case Qt::Key_Return:
            name = "Return";
            break;
        case Qt::Key_Enter:
            name = "Enter";
            break;
        case Qt::Key_Escape:
            name = "Escape";
            break;
        case Qt::Key_Space:
            name = "Space";
            break;
        case Qt::Key_Tab:
            name = "Tab";
            break;
        case Qt::Key_Up:
            name = "Up";
            break;
        case Qt::Key_Down:
            name = "Down";
            break;
        case Qt::Key_Left:
            name = "Left";
            break;
        case Qt::Key_Right:
            name = "Right";
            break;
        case Qt::Key_PageUp:
            name = "PageUp";
            break;
        case Qt::Key_PageDown:
            name = "PageDown";
            break;
        case Qt::Key_Home:
            name = "Home";
            break;
        case Qt::Key_End:
            name = "End";
            break;
        case Qt::Key_Backspace:
            name = "Backspace";
            break;
        case Qt::Key_Delete:
            name = "Delete";
            break;
        case Qt::Key_Comma:
            name = "Comma";
            break;
        case Qt::Key_Menu:
            name = "Menu";
            break;
        default:
            return {};
        }
    }
    // The order is fixed, so a combination has one spelling: Ctrl, Alt and Shift with A is
    // "Ctrl+Alt+Shift+A". Other modifiers, such as the keypad's, are left out of the name.
    std::string prefix;
    if (modifiers & Qt::ControlModifier) prefix += "Ctrl+";
    if (modifiers & Qt::AltModifier) prefix += "Alt+";
    if (modifiers & Qt::ShiftModifier) prefix += "Shift+";
    return prefix + name;
}

GameView::GameView(Form& window, comforts::Comforts& reader, int scale, QWidget* parent)
    : QWidget(parent), window_(window), reader_(reader) {
    setScale(scale);
    // Without tracking, Qt reports moves only while a button is held, and neither the cursor nor
    // the rest timer would follow a free pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(4000);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] {
        notice_.clear();
        update();
    });
    restTimer_.setSingleShot(true);
    // mouseMoveEvent() restarts this timer, so it fires once the pointer has been still for 400
    // ms.
    restTimer_.setInterval(400);
    connect(&restTimer_, &QTimer::timeout, this, [this] {
        reader_.rest(restAt_.x(), restAt_.y());
        done();
    });
}

void GameView::showNotice(const QString& text) {
    notice_ = text;
    // Restarting gives a notice that replaces another its full four seconds.
    noticeTimer_.start();
    update();
}

void GameView::setScale(int scale) {
    scale_ = std::max(1, scale);
    // A filling view keeps its size and only remembers the scale for when it is windowed again.
    if (!filling_) setFixedSize(kClientWidth * scale_, kClientHeight * scale_);
    scaled_ = QImage();
    update();
}

void GameView::setFilling(bool filling, comforts::Fit fit) {
    filling_ = filling;
    fit_ = fit;
    if (filling) {
        // Lifts the fixed size set by setScale(), which would otherwise hold the view at its
        // windowed size.
        setMinimumSize(kClientWidth, kClientHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        // filling_ is already false here, so this fixes the windowed size again.
        setScale(scale_);
    }
    scaled_ = QImage();
    update();
}

void GameView::refresh() {
    const std::vector<Control*> painted = reader_.painted();
    // A cheap fingerprint of everything that is painted; repaint only when it moved.
    QCryptographicHash h(QCryptographicHash::Md5);
    for (const Control* c : painted) {
        // Copied into an array of ints so that the hash sees plain values without padding bytes. A
        // newly painted property must be added to the fingerprint, or a change in it alone will
        // not repaint.
        const int v[] = {c->left,    c->top,    c->width,         c->height,
                         c->visible, c->zOrder, int(c->foreColor)};
        h.addData(QByteArrayView(reinterpret_cast<const char*>(v), sizeof v));
        h.addData(QByteArrayView(c->caption.data(), qsizetype(c->caption.size())));
        // The key changes when the picture's contents do, which spares hashing its pixels.
        const qint64 key = c->picture.cacheKey();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&key), sizeof key));
    }
    QByteArray state = h.result();
    if (state == lastState_ && !frame_.isNull()) return;
    lastState_ = state;
    frame_ = renderClient(painted);
    scaled_ = QImage();
    update();
}

void GameView::paintEvent(QPaintEvent*) {
    if (afterFirstPaint) {
        TimelineMark("first paint");
        // Taken out of the member before it runs, so later paints find it empty; the zero timer
        // defers it until this paint event has returned.
        QTimer::singleShot(0, this, std::exchange(afterFirstPaint, nullptr));
    }
    // A paint can come before the first refresh(). lastState_ stays as it is, so that refresh()
    // still renders.
    if (frame_.isNull()) frame_ = renderClient(reader_.painted());
    QPainter p(this);
    if (filling_) {
        placed_ = PlacedClient(size(), fit_);
        // Black bars show wherever the placed picture leaves the view uncovered.
        p.fillRect(rect(), Qt::black);
    } else {
        placed_ = QRect(0, 0, kClientWidth * scale_, kClientHeight * scale_);
    }
    const int whole = placed_.width() / kClientWidth;
    const qreal dpr = devicePixelRatioF();
    // A smooth or sharp fill that lands exactly on a whole multiple needs no filtering and takes
    // the plain path below.
    if (filling_ && fit_ != comforts::Fit::Whole && placed_.width() != whole * kClientWidth) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (fit_ == comforts::Fit::Smooth) {
            p.drawImage(placed_, frame_);
        } else {
            const QSize device(std::lround(placed_.width() * dpr),
                               std::lround(placed_.height() * dpr));
            // The enlarged frame serves while it is at least as wide as the target and less than
            // one client width wider, which is what rounding up to a whole scale yields. A resize
            // within that range reuses it.
            if (scaled_.isNull() || scaled_.width() < device.width() ||
                scaled_.width() - device.width() >= kClientWidth)
                scaled_ = SharpSource(frame_, device);
            p.drawImage(placed_, scaled_);
        }
        paintNotice(p);
        return;
    }
    // Scaled once per frame and screen, so that the painter only copies pixels.
    if (scaled_.isNull() || scaled_.devicePixelRatio() != dpr ||
        scaled_.width() != std::lround(placed_.width() * dpr))
        scaled_ = ScaledImage(frame_, whole, dpr);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(placed_.topLeft(), scaled_);
    paintNotice(p);
}

void GameView::paintNotice(QPainter& p) {
    if (notice_.isEmpty()) return;
    QFont f = font();
    // The text grows with the picture: 13 pixels at scale 1, 26 at scale 2, and never below 13.
    f.setPixelSize(std::max(13, 13 * placed_.height() / kClientHeight));
    p.setFont(f);
    const QFontMetrics fm(f);
    const int pad = fm.height() / 2;
    const QRect text =
        fm.boundingRect(QRect(0, 0, placed_.width() - 4 * pad, 1000), Qt::TextWordWrap, notice_);
    const QRect box(placed_.left() + pad, placed_.top() + pad, text.width() + 2 * pad,
                    text.height() + 2 * pad);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xFF, 0xD8, 0x00), 2));
    p.setBrush(QColor(0, 0, 0, 210));
    p.drawRoundedRect(box, pad / 2, pad / 2);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap, notice_);
}

int GameView::drawnScale() const {
    return std::max(1, placed_.isValid() ? placed_.width() / kClientWidth : scale_);
}

QPoint GameView::clientPoint(QPointF viewPoint) const {
    // Nothing is placed before the first paint, so the windowed rectangle stands in.
    const QRect r =
        placed_.isValid() ? placed_ : QRect(0, 0, kClientWidth * scale_, kClientHeight * scale_);
    const QPointF inside = viewPoint - r.topLeft();
    // Multiplies by the real placed size instead of a whole scale, since a fill may be fractional:
    // at 1.5 times, x = 4 gives 2.67 and so client column 2.
    return {static_cast<int>(std::floor(inside.x() * kClientWidth / r.width())),
            static_cast<int>(std::floor(inside.y() * kClientHeight / r.height()))};
}

void GameView::updateCursor(int x, int y) {
    Control* c = window_.hitTest(x, y);
    const Cursor want = c ? c->cursor : Cursor::Arrow;
    if (want == Cursor::Arrow) {
        unsetCursor();
        return;
    }
    const int scale = drawnScale();
    const art::Icon icon = want == Cursor::Ahead ? art::Icon::Ahead : art::Icon::Select;
    const QImage image = ScaledImage(art::cursor(icon), scale, devicePixelRatioF());
    // The hot spot grows with the image, (8, 4) at scale 2, so it stays on the same point of the
    // drawing.
    setCursor(QCursor(QPixmap::fromImage(image), 4 * scale, 2 * scale));
}

void GameView::done() {
    // The cast is unchecked: the view's top-level window must be a MainWindow.
    static_cast<MainWindow*>(window())->afterEvent();
}

void GameView::hidePointer() {
    pointerHidden_ = true;
    hiddenAt_ = QCursor::pos();
    setCursor(Qt::BlankCursor);
}

void GameView::mouseMoveEvent(QMouseEvent* e) {
    // Compares global positions, so a move event at the spot where the pointer was hidden does not
    // reveal it.
    if (pointerHidden_ && e->globalPosition().toPoint() != hiddenAt_) pointerHidden_ = false;
    if (filling_ && !pointerHidden_ && e->position().y() < 2 && atTopEdge) atTopEdge();
    const QPoint p = clientPoint(e->position());
    window_.move(p.x(), p.y());
    if (!pointerHidden_) updateCursor(p.x(), p.y());
    restAt_ = p;
    restTimer_.start();
    done();
}

void GameView::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button();
}

void GameView::mouseReleaseEvent(QMouseEvent* e) {
    // A click is a press and a release of the same button.
    if (e->button() != pressed_) return;
    pressed_ = Qt::NoButton;
    const QPoint p = clientPoint(e->position());
    switch (e->button()) {
    case Qt::LeftButton:
        reader_.click(p.x(), p.y());
        break;
    case Qt::RightButton:
        reader_.rightClick(p.x(), p.y());
        break;
    case Qt::MiddleButton:
        reader_.middleClick(p.x(), p.y());
        break;
    default:
        return;
    }
    done();
}

void GameView::wheelEvent(QWheelEvent* e) {
    // Touchpads send small steps: a notch is 120 eighths of a degree, gathered up.
    wheelAngle_ += e->angleDelta().y();
    const int notches = wheelAngle_ / 120;
    if (notches == 0) return;
    // Keeps the remainder with its sign: -150 gives one notch down and leaves -30 for the next
    // event.
    wheelAngle_ -= notches * 120;
    reader_.wheel(notches);
    done();
}

void GameView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control) {
        // Control has no name in KeyName() and goes down and up as a state; its repeats are
        // dropped.
        if (!e->isAutoRepeat()) reader_.keyDown("Control");
    } else {
        const std::string name = KeyName(e->key(), e->modifiers());
        if (name.empty()) {
            // Unnamed keys go on to Qt's own handling, which can pass them to the parent.
            QWidget::keyPressEvent(e);
            return;
        }
        // A held key repeats only what may repeat: reading on and paging the backlog.
        const bool repeats = name == "Return" || name == "Enter" || name == "Space" ||
                             name == "PageUp" || name == "PageDown" || name == "Up" ||
                             name == "Down";
        // The names include modifiers, so a held "Alt+Return" acts once although "Return" repeats.
        if (e->isAutoRepeat() && !repeats) return;
        // T shows the original of a translated page while it is held.
        if (name == "T") reader_.keyDown(name);
        reader_.key(name);
    }
    done();
}

void GameView::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    // Tests the key and not its name, so T is let go even if a modifier was pressed in the
    // meantime.
    if (e->key() == Qt::Key_Control || e->key() == Qt::Key_T) {
        reader_.keyUp(e->key() == Qt::Key_T ? "T" : "Control");
        done();
    }
}

void GameView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (keysLost) keysLost();
}

} // namespace teien
