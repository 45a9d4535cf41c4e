#pragma once

// One cell of the picker: the item's small rendition (the first present of
// "fixed_height_small", "fixed_width_small", "downsized_small",
// "preview_webp" and "fixed_width"), scaled to cover the cell and centred,
// GIFs playing. Until the picture arrives the transparent placeholder shows;
// then it fades out in 300 ms (ease-out) while the picture fades in in
// 400 ms (ease-in). A click reports the item. The grid marks the cell that
// has the keyboard (setMarked): the focus mark goes round it.

#include "model/giphy/GiphyObject.h"
#include "widgets/NetworkImage.h"

namespace giphy {

class GiphyImageView : public NetworkImage
{
    Q_OBJECT
public:
    static constexpr int fadeInMs = 400;
    static constexpr int placeholderFadeOutMs = 300;

    GiphyImageView(GiphyObject item, QSize size, bool useSmallRendition = true, QWidget *parent = nullptr);

    const GiphyObject &item() const { return m_item; }
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    GiphyObject m_item;
    bool m_pressed = false;
    bool m_marked = false;
};

} // namespace giphy
