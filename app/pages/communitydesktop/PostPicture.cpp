/*
 * Shows a post's picture in two steps: setPicture first learns the display size, either from a
 * run-wide cache keyed by the picture name or by awaiting CommunityPostState::getImageWithSize,
 * and then applySize places the NetworkImage at that size and gives it the address. A request
 * counter lets only the latest setPicture's answer be applied, so a reused widget whose name
 * changed while waiting ignores the stale answer. The image's visibility serves as the "sized"
 * flag that setPicture and the context menu test. A right click on the placed picture offers
 * saving it through the state's post part.
 */
#include "pages/communitydesktop/PostPicture.h"

#include "global/AliveGuard.h"
#include "pages/communitydesktop/CommunityPostState.h"
#include "pages/communitydesktop/ExplorCommunityPageState.h"
#include "pages/communitydesktop/PostPictureFiles.h"
#include "widgets/NetworkImage.h"
#include "widgets/WidgetStyle.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Display sizes as [height, width] by picture name, shared by every PostPicture for the run; only
// two-value answers are stored, so a lookup that failed is tried again next time.
QHash<QString, QList<double>> &knownSizes()
{
    static QHash<QString, QList<double>> sizes;
    return sizes;
}

} // namespace

// Both the widget and its image start hidden, and setPicture shows them; showLoading is kept as a
// property and read each time a size has to be fetched.
PostPicture::PostPicture(ExplorCommunityPageState *state, bool showLoading, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_image(new NetworkImage(QSize(0, 0), this))
    , m_loading(new QLabel(loadingText, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(m_image, 0, Qt::AlignLeft);
    layout->addWidget(m_loading, 0, Qt::AlignLeft);
    m_image->setFit(NetworkImage::Fit::Fill);
    m_image->setFadeIn(250);
    m_image->hide();
    m_loading->setFont(WidgetStyle::inter(13));
    m_loading->setVisible(false);
    m_loading->setProperty("showLoading", showLoading);
    hide();
}

QString PostPicture::address() const
{
    return m_name.isEmpty() ? QString() : PostPictureFiles::pictureAddress(m_name);
}

bool PostPicture::isSized() const
{
    return !m_image->isHidden();
}

void PostPicture::setPicture(const QString &name)
{
    // Setting the current name again is skipped, so a redraw neither restarts a fetch nor blanks a
    // picture already placed.
    if (name == m_name && (isSized() || name.isEmpty() || m_request))
        return;
    m_name = name;
    // The coroutine keeps this number and applies its answer only while it is still the latest
    // request and the name is unchanged.
    const quint64 request = ++m_request;
    m_image->hide();
    // The old address is dropped so that the previous picture never shows at the new picture's
    // size.
    m_image->setUrl(QString());
    if (name.isEmpty()) {
        hide();
        return;
    }
    show();
    if (const auto known = knownSizes().constFind(name); known != knownSizes().constEnd()) {
        applySize(*known);
        return;
    }
    m_loading->setVisible(m_loading->property("showLoading").toBool());
    // The coroutine holds a QPointer, so a widget deleted during the await is not touched; the
    // size is cached even when the widget has moved on.
    [](QPointer<PostPicture> self, QString name, quint64 request) -> QCoro::Task<> {
        const QList<double> size = co_await CommunityPostState::getImageWithSize(name);
        if (size.size() == 2)
            knownSizes().insert(name, size);
        if (self && self->m_request == request && self->m_name == name)
            self->applySize(size);
    }(this, name, request);
}

void PostPicture::applySize(const QList<double> &heightWidth)
{
    m_loading->hide();
    // No size: the picture cannot be had, and its place says so.
    const QSize size = heightWidth.size() == 2 ? QSize(qRound(heightWidth[1]), qRound(heightWidth[0])) : unknownSize;
    m_image->setDisplaySize(size);
    m_image->setUrl(address());
    m_image->show();
    updateGeometry();
}

void PostPicture::contextMenuEvent(QContextMenuEvent *event)
{
    // Outside the placed picture the default handling goes on, so a parent may still show its own
    // menu.
    if (!isSized() || !m_image->geometry().contains(event->pos()))
        return QWidget::contextMenuEvent(event);
    openContextMenu(event->globalPos());
    event->accept();
}

void PostPicture::openContextMenu(const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("pictureMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 4px 0; }"
                                       "QMenu::item { padding: 8px 24px; color: #222; }"
                                       "QMenu::item:selected { background: #ECEEF5; }"));
    QAction *save = menu->addAction(saveImageText);
    // The state is guarded and the address taken now, so a later setPicture does not change what
    // is saved and a deleted state makes the action do nothing.
    const QPointer<ExplorCommunityPageState> state(m_state);
    const QString url = address();
    connect(save, &QAction::triggered, this, [state, url] {
        if (state)
            state->post().getFileFromNetworkImage(url);
    });
    menu->popup(globalPos);
}
