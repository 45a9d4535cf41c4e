#pragma once

// A picture from the network at a fixed size, loaded without blocking through
// NetworkImageLoader (shared, with a small in-memory cache). Until it arrives,
// and for good when it cannot be loaded, the place stays empty.

#include <QImage>
#include <QString>
#include <QWidget>

class NetworkImage : public QWidget
{
    Q_OBJECT
public:
    enum class Status { Empty, Loading, Loaded, Failed };

    explicit NetworkImage(QSize size, QWidget *parent = nullptr);

    // An empty address shows nothing.
    void setUrl(const QString &url);
    const QString &url() const { return m_url; }
    Status status() const { return m_status; }
    const QImage &image() const { return m_image; }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

signals:
    void statusChanged(NetworkImage::Status status);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onFinished(const QString &url, const QImage &image);
    void setStatus(Status status);

    QSize m_size;
    QString m_url;
    QImage m_image;
    Status m_status = Status::Empty;
};
