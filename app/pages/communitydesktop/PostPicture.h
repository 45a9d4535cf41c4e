#pragma once

// A post's picture: the picture of that name in the server's ProfilePic/
// folder at its display size (the long side at most 600, from the state's
// getImageWithSize, which reads the picture's own size from its header).
// Until the size is known it shows "Loading..." (cards) or nothing (the post
// view). A picture that cannot be decoded shows the broken picture at its
// display size, or at unknownSize when not even its size can be had. The
// picture is fetched once: the size and the picture come from the shared
// picture loader's one download. A right click offers "Save Image as".
//
// Display sizes are kept for the run, so that a card scrolled out of view
// and back shows its picture at once.

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class ExplorCommunityPageState;
class NetworkImage;
class QLabel;

class PostPicture : public QWidget
{
    Q_OBJECT
public:
    static inline const QString loadingText = QStringLiteral("Loading...");
    static inline const QString saveImageText = QStringLiteral("Save Image as");
    // The place of a picture whose size cannot be known (it cannot be
    // fetched, or the answer is no picture): the broken picture at this size.
    static constexpr QSize unknownSize{160, 120};

    PostPicture(ExplorCommunityPageState *state, bool showLoading, QWidget *parent = nullptr);

    // The stored picture name; an empty one shows nothing.
    void setPicture(const QString &name);
    QString pictureName() const { return m_name; }
    QString address() const;
    // Whether the display size is known (the picture is placed).
    bool isSized() const;
    NetworkImage *image() const { return m_image; }

    // The menu of a right click on the picture (tests open it by code).
    void openContextMenu(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applySize(const QList<double> &heightWidth);

    ExplorCommunityPageState *m_state;
    QString m_name;
    NetworkImage *m_image;
    QLabel *m_loading;
    quint64 m_request = 0;
};
