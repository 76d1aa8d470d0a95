// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client area: one widget that shows the painted control model, drawn a whole number of
// times larger when asked, with sharp pixels; in fullscreen, centred on black. It hands the
// pointer, the wheel and the keys to the reading comforts, which pass on to the game what a
// player's input means there.
#include "comforts/Settings.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

namespace teien {

class Form;
namespace comforts {
class Comforts;
}

class GameView : public QWidget {
  public:
    GameView(Form& window, comforts::Comforts& reader, int scale, QWidget* parent);
    // Repaints when anything visible changed since the last call.
    void refresh();
    int scale() const { return scale_; }
    // The whole scale the client area is drawn at now (fullscreen included).
    int drawnScale() const;
    void setScale(int scale);
    // Fullscreen: the view takes whatever size it is given and places the client area in it
    // with this fit (Auto resolved already).
    void setFilling(bool filling, comforts::Fit fit = comforts::Fit::Whole);
    // The pointer hidden over the game until it moves away from where it is now (a window
    // shown under it may get a move that is none).
    void hidePointer();
    bool pointerHidden() const { return pointerHidden_; }
    // A line shown over the game for a few seconds, windowed or fullscreen.
    void showNotice(const QString& text);
    QString notice() const { return notice_; }
    // The pointer reached the top edge of a filling view (where a hidden menu bar is).
    std::function<void()> atTopEdge;
    // Runs once, from the event loop, after the first picture has been painted: for what the
    // first picture need not wait for.
    std::function<void()> afterFirstPaint;
    // The keys went elsewhere: a dialog, a menu or another window.
    std::function<void()> keysLost;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab is the skip key

  private:
    void updateCursor(int x, int y);
    QPoint clientPoint(QPointF viewPoint) const;
    void done();
    void paintNotice(QPainter& p);
    Form& window_;
    comforts::Comforts& reader_;
    int scale_ = 1;
    bool filling_ = false;
    comforts::Fit fit_ = comforts::Fit::Whole;
    QString notice_;
    QTimer noticeTimer_;
    QTimer restTimer_; // the pointer at rest: the word under it is looked up
    QPoint restAt_;    // client coordinates
    QRect placed_;     // where the client area is drawn
    QImage frame_;     // the client area at scale 1, as screenshots show it
    QImage scaled_;    // frame_ as drawn on the screen
    QByteArray lastState_;
    Qt::MouseButton pressed_ = Qt::NoButton;
    int wheelAngle_ = 0;
    bool pointerHidden_ = false;
    QPoint hiddenAt_; // global
};

// The largest whole scale at which the client area and the window's extra width and height
// (frame, menu bar) fit into available; at least 1.
int FittingScale(QSize available, int extraWidth, int extraHeight);
// Where the client area goes in a view of this size: centred at the largest whole scale, or
// (smooth and sharp fill) as large as fits, its shape kept.
QRect PlacedClient(QSize view, comforts::Fit fit);
// Sharp fill: frame drawn at the next whole scale above the one placed, each pixel a block, for
// the painter to bring down to placed with smooth filtering.
QImage SharpSource(const QImage& frame, QSize placedDevicePixels);
// The client point under a point of a view drawn at scale (outside the client area when the
// pointer is, as while a button is held).
QPoint ToClient(QPointF viewPoint, int scale);
// image drawn scale × dpr times larger on a screen of that device pixel ratio, each pixel a
// block of one colour, tagged with dpr so that it paints at its logical size.
QImage ScaledImage(const QImage& image, int scale, qreal dpr);
// A key as the comforts name it ("Return", "Alt+Return", "PageUp", "A"); empty for a key they
// have no name for.
std::string KeyName(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace teien
