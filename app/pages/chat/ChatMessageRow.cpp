/*
 * Lays out one message row in the constructor. The bubble line has a stretch on the far side, so
 * own messages sit right and others' sit left; others' messages also get an author line above,
 * with a 34 px picture. The optional menu button sits between the bubble and the stretch and emits
 * menuRequested with itself, which the list turns into a message index.
 */
#include "pages/chat/ChatMessageRow.h"

#include "pages/chat/AuthorLine.h"
#include "pages/chat/ChatBubble.h"
#include "widgets/DotsButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// A negative width, such as the default -1, means ChatBubble::defaultMaximumWidth.
ChatMessageRow::ChatMessageRow(const ChatMessageView &view, int maximumBubbleWidth, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_bubble(new ChatBubble(view.text, view.time, view.own,
                              maximumBubbleWidth < 0 ? ChatBubble::defaultMaximumWidth : maximumBubbleWidth, this))
{
    setObjectName(view.own ? QStringLiteral("ownMessage") : QStringLiteral("otherMessage"));
    // Who wrote it and when, as the author line and the bubble show it.
    QStringList about{view.own ? QStringLiteral("You") : view.author};
    if (!view.time.isEmpty())
        about << view.time;
    // Drops an empty author, so an unnamed sender's message at 10:30 is described as just "10:30".
    about.removeAll(QString());
    m_bubble->setAccessibleDescription(about.join(QStringLiteral(", ")));
    if (view.hasMenu) {
        m_menuButton = new DotsButton(QColor::fromRgba(0xFF8A94B0), this);
        // Named with its message: there is one beside every message.
        m_menuButton->setAccessibleName(QStringLiteral("More, ") + about.join(QStringLiteral(", ")));
        connect(m_menuButton, &QToolButton::clicked, this, [this] { emit menuRequested(m_menuButton); });
    }

    auto *bubbleLine = new QHBoxLayout;
    bubbleLine->setContentsMargins(0, 0, 0, 0);
    bubbleLine->setSpacing(4);
    // In both branches the button is on the inner side of the bubble: left of an own bubble, right
    // of another's.
    if (view.own) {
        bubbleLine->addStretch();
        if (m_menuButton)
            bubbleLine->addWidget(m_menuButton, 0, Qt::AlignVCenter);
        bubbleLine->addWidget(m_bubble);
    } else {
        bubbleLine->addWidget(m_bubble);
        if (m_menuButton)
            bubbleLine->addWidget(m_menuButton, 0, Qt::AlignVCenter);
        bubbleLine->addStretch();
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!view.own) {
        // The empty date leaves the author line with no date label.
        auto *author = new AuthorLine(34, view.photo, view.author, view.caption, QString(), this);
        m_avatar = author->avatar();
        column->addWidget(author);
    }
    column->addLayout(bubbleLine);
}

void ChatMessageRow::setMaximumBubbleWidth(int width)
{
    m_bubble->setMaximumBubbleWidth(width);
}
