#pragma once

// A picture from the network at a fixed size, loaded without blocking through
// NetworkImageLoader (shared, with a bounded in-memory cache), which decodes
// it at the size shown. Until it arrives the place shows the placeholder
// (nothing unless one is set); when it cannot be loaded (no answer, an
// answer that is no picture, an address outside the program's picture
// hosts), the placeholder, or without one the broken picture: a grey place
// with the sign of a torn picture (unless the place is to stay empty).
//
// How the picture fills its place (fit), the outline it is clipped to
// (rounded corners or a circle) and a fade-in when it arrives from the
// network are settings; a picture that is already in memory shows at once.
// An animated picture (GIF) plays while the widget is shown.

#include "widgets/NetworkImageLoader.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QBuffer;
class QPainter;
class QMovie;
class QVariantAnimation;

class NetworkImage : public QWidget
{
    Q_OBJECT
public:
    enum class Status { Empty, Loading, Loaded, Failed };
    // Contain: the whole picture, centred; Cover: fills the place, cropped,
    // centred; Fill: stretched to the place.
    enum class Fit { Contain, Cover, Fill };

    explicit NetworkImage(QSize size, QWidget *parent = nullptr);
    ~NetworkImage() override;

    // An empty address shows nothing (or the placeholder).
    void setUrl(const QString &url);
    const QString &url() const { return m_url; }
    Status status() const { return m_status; }
    const QImage &image() const { return m_picture.image; }
    // The picture's own size (before any scaling down); invalid until loaded
    // (a broken picture keeps it when its file's header told it).
    QSize naturalSize() const { return m_picture.naturalSize; }
    bool isAnimated() const { return m_picture.isAnimated(); }
    // Whether an animation is running now.
    bool isPlaying() const;

    // Changes the fixed size.
    void setDisplaySize(QSize size);
    QSize displaySize() const { return m_size; }
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    // Corners rounded with these radii (top left, top right, bottom right,
    // bottom left), or a circle.
    void setCornerRadii(qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft);
    void setCornerRadius(qreal radius) { setCornerRadii(radius, radius, radius, radius); }
    void setCircular(bool circular);
    // Shown while nothing is loaded; fades out over placeholderFadeOutMs
    // when the picture fades in.
    void setPlaceholder(const QPixmap &placeholder);
    // Fade-in of a picture that arrives from the network (0: none).
    void setFadeIn(int durationMs, QEasingCurve curve = QEasingCurve::InQuad, int placeholderFadeOutMs = 0,
                   QEasingCurve placeholderCurve = QEasingCurve::OutQuad);
    // Whether animated pictures play (on by default).
    void setAnimationEnabled(bool enabled);
    // Whether a picture that cannot be loaded shows the broken picture (on by
    // default) or leaves its place empty.
    void setShowsBroken(bool shows);
    // The opacity the picture is drawn with now (1 once any fade is over).
    qreal pictureOpacity() const;

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

signals:
    void statusChanged(NetworkImage::Status status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onFinished(const QString &url, const NetworkImageLoader::Picture &picture);
    void setStatus(Status status);
    void showPicture(const NetworkImageLoader::Picture &picture, bool fade);
    void startMovie();
    void stopMovie();
    QRectF targetRect(QSize source) const;
    // The place in device pixels, for the decoder.
    QSize decodeBox() const;
    void paintBroken(QPainter &painter) const;
    QPainterPath clipPath() const;
    bool isClipped() const;

    QSize m_size;
    QString m_url;
    NetworkImageLoader::Picture m_picture;
    Status m_status = Status::Empty;
    Fit m_fit = Fit::Contain;
    qreal m_radii[4] = {0, 0, 0, 0};
    bool m_circular = false;
    QPixmap m_placeholder;
    QPixmap m_scaled; // the still picture at the current size, drawn as it is
    bool m_animationEnabled = true;
    bool m_showsBroken = true;
    QMovie *m_movie = nullptr;
    QBuffer *m_movieBuffer = nullptr;

    int m_fadeInMs = 0;
    int m_placeholderFadeOutMs = 0;
    QEasingCurve m_fadeInCurve{QEasingCurve::InQuad};
    QEasingCurve m_placeholderCurve{QEasingCurve::OutQuad};
    QVariantAnimation *m_fade = nullptr;
    QElapsedTimer m_fadeClock;
};
