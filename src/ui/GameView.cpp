#include "ui/GameView.h"

#include "app/Window.h"
#include "platform/DesignArt.h"
#include "platform/Render.h"
#include "ui/MainWindow.h"

#include <QCryptographicHash>
#include <QMouseEvent>
#include <QPainter>

namespace teien {

GameView::GameView(Window& window, QWidget* parent) : QWidget(parent), window_(window) {
    setFixedSize(kClientWidth, kClientHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GameView::refresh() {
    // A cheap fingerprint of everything that is painted; repaint only when it moved.
    QCryptographicHash h(QCryptographicHash::Md5);
    for (const Control* c : window_.controls()) {
        const int v[] = {c->left, c->top, c->width, c->height, c->visible, c->zOrder};
        h.addData(QByteArrayView(reinterpret_cast<const char*>(v), sizeof v));
        h.addData(QByteArrayView(c->caption.data(), qsizetype(c->caption.size())));
        const qint64 key = c->picture.cacheKey();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&key), sizeof key));
    }
    QByteArray state = h.result();
    if (state == lastState_ && !frame_.isNull()) return;
    lastState_ = state;
    frame_ = renderClient(window_.controls());
    update();
}

void GameView::paintEvent(QPaintEvent*) {
    if (frame_.isNull()) frame_ = renderClient(window_.controls());
    QPainter p(this);
    p.drawImage(0, 0, frame_);
}

void GameView::updateCursor(int x, int y) {
    Control* c = window_.hitTest(x, y);
    const Cursor want = c ? c->cursor : Cursor::Arrow;
    if (want == Cursor::Arrow) {
        unsetCursor();
        return;
    }
    const art::Icon icon = want == Cursor::Ahead ? art::Icon::Ahead : art::Icon::Select;
    setCursor(QCursor(QPixmap::fromImage(art::cursor(icon)), 4, 2));
}

void GameView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    window_.move(p.x(), p.y());
    updateCursor(p.x(), p.y());
    static_cast<MainWindow*>(window())->afterEvent();
}

void GameView::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
}

void GameView::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_ || e->button() != Qt::LeftButton) return;
    pressed_ = false;
    const QPoint p = e->position().toPoint();
    window_.click(p.x(), p.y());
    static_cast<MainWindow*>(window())->afterEvent();
}

} // namespace teien
