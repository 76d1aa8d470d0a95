#pragma once
// The client area: one widget that shows the painted control model, drawn a whole number of
// times larger when asked, with sharp pixels; in fullscreen, centred on black. It hands the
// pointer, the wheel and the keys to the reading comforts, which pass on to the game what a
// player's input means there.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

namespace teien {

class Window;
namespace comforts {
class Reader;
}

class GameView : public QWidget {
  public:
    GameView(Window& window, comforts::Reader& reader, int scale, QWidget* parent);
    // Repaints when anything visible changed since the last call.
    void refresh();
    int scale() const { return scale_; }
    // The whole scale the client area is drawn at now (fullscreen included).
    int drawnScale() const;
    void setScale(int scale);
    // Fullscreen: the view takes whatever size it is given and places the client area in it.
    void setFilling(bool filling, bool smooth);
    // Runs once, from the event loop, after the first picture has been painted: for what the
    // first picture need not wait for.
    std::function<void()> afterFirstPaint;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab is the skip key

  private:
    void updateCursor(int x, int y);
    QPoint clientPoint(QPointF viewPoint) const;
    void done();
    Window& window_;
    comforts::Reader& reader_;
    int scale_ = 1;
    bool filling_ = false, smooth_ = false;
    QRect placed_;  // where the client area is drawn
    QImage frame_;  // the client area at scale 1, as screenshots show it
    QImage scaled_; // frame_ as drawn on the screen
    QByteArray lastState_;
    Qt::MouseButton pressed_ = Qt::NoButton;
    int wheelAngle_ = 0;
};

// The largest whole scale at which the client area and the window's extra width and height
// (frame, menu bar) fit into available; at least 1.
int FittingScale(QSize available, int extraWidth, int extraHeight);
// Where the client area goes in a view of this size: centred at the largest whole scale, or
// smooth: as large as fits, its shape kept.
QRect PlacedClient(QSize view, bool smooth);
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
