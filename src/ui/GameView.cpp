#include "ui/GameView.h"

#include "app/Window.h"
#include "platform/DesignArt.h"
#include "platform/Render.h"
#include "ui/MainWindow.h"

#include <QCryptographicHash>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace teien {

int FittingScale(QSize available, int extraWidth, int extraHeight) {
    const int byWidth = (available.width() - extraWidth) / kClientWidth;
    const int byHeight = (available.height() - extraHeight) / kClientHeight;
    return std::max(1, std::min(byWidth, byHeight));
}

QPoint ToClient(QPointF viewPoint, int scale) {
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
    out.setDevicePixelRatio(dpr);
    return out;
}

GameView::GameView(Window& window, int scale, QWidget* parent) : QWidget(parent), window_(window) {
    setScale(scale);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GameView::setScale(int scale) {
    scale_ = std::max(1, scale);
    setFixedSize(kClientWidth * scale_, kClientHeight * scale_);
    scaled_ = QImage();
    update();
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
    scaled_ = QImage();
    update();
}

void GameView::paintEvent(QPaintEvent*) {
    if (frame_.isNull()) frame_ = renderClient(window_.controls());
    // Scaled once per frame and screen, so that the painter only copies pixels.
    const qreal dpr = devicePixelRatioF();
    if (scaled_.isNull() || scaled_.devicePixelRatio() != dpr)
        scaled_ = ScaledImage(frame_, scale_, dpr);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(0, 0, scaled_);
}

void GameView::updateCursor(int x, int y) {
    Control* c = window_.hitTest(x, y);
    const Cursor want = c ? c->cursor : Cursor::Arrow;
    if (want == Cursor::Arrow) {
        unsetCursor();
        return;
    }
    const art::Icon icon = want == Cursor::Ahead ? art::Icon::Ahead : art::Icon::Select;
    const QImage image = ScaledImage(art::cursor(icon), scale_, devicePixelRatioF());
    setCursor(QCursor(QPixmap::fromImage(image), 4 * scale_, 2 * scale_));
}

void GameView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = ToClient(e->position(), scale_);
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
    const QPoint p = ToClient(e->position(), scale_);
    window_.click(p.x(), p.y());
    static_cast<MainWindow*>(window())->afterEvent();
}

} // namespace teien
