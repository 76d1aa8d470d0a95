#pragma once
// The client area: one widget that shows the painted control model.
#include <QImage>
#include <QWidget>

namespace teien {

class Window;

class GameView : public QWidget {
  public:
    GameView(Window& window, QWidget* parent);
    // Repaints when anything visible changed since the last call.
    void refresh();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void updateCursor(int x, int y);
    Window& window_;
    QImage frame_;
    QByteArray lastState_;
    bool pressed_ = false;
};

} // namespace teien
