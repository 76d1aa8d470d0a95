#pragma once
// The client area: one widget that shows the painted control model, drawn a whole number of
// times larger when asked, with sharp pixels.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

namespace teien {

class Window;

class GameView : public QWidget {
  public:
    GameView(Window& window, int scale, QWidget* parent);
    // Repaints when anything visible changed since the last call.
    void refresh();
    int scale() const { return scale_; }
    void setScale(int scale);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void updateCursor(int x, int y);
    Window& window_;
    int scale_ = 1;
    QImage frame_;  // the client area at scale 1, as screenshots show it
    QImage scaled_; // frame_ as drawn on the screen
    QByteArray lastState_;
    bool pressed_ = false;
};

// The largest whole scale at which the client area and the window's extra width and height
// (frame, menu bar) fit into available; at least 1.
int FittingScale(QSize available, int extraWidth, int extraHeight);
// The client point under a point of a view drawn at scale (outside the client area when the
// pointer is, as while a button is held).
QPoint ToClient(QPointF viewPoint, int scale);
// image drawn scale × dpr times larger on a screen of that device pixel ratio, each pixel a
// block of one colour, tagged with dpr so that it paints at its logical size.
QImage ScaledImage(const QImage& image, int scale, qreal dpr);

} // namespace teien
