/*
 * Builds a page's header row: the title and a stretch, and, given a TextEditingController, a
 * hidden field and the search icon. A later setOnBack() puts a back arrow first. The header only
 * emits signals for the icon and for typed text; the page calls setSearchVisible(). The height is
 * fixed once, so showing the field never moves what lies below.
 */
#include "widgets/SearchHeader.h"

#include "widgets/AssetImages.h"
#include "widgets/BoundLineEdit.h"
#include "widgets/GlyphIcon.h"
#include "widgets/IconButton.h"
#include "widgets/PlainLabel.h"
#include "widgets/TabOrder.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
// Used both as margins and in the fixed height.
constexpr int kTop = 20;
constexpr int kBottom = 12;
constexpr int kFieldHeight = 38;
} // namespace

SearchHeader::SearchHeader(const QString &title, TextEditingController *search, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(plainLabel(title, WidgetStyle::inter(24, QFont::Bold), QColor::fromRgba(0xFF1F2A56), this))
{
    setObjectName(QStringLiteral("searchHeader"));
    m_title->setObjectName(QStringLiteral("headerTitle"));

    m_layout->setContentsMargins(24, kTop, 24, kBottom);
    m_layout->setSpacing(10);
    m_layout->addWidget(m_title);
    m_layout->addStretch();

    if (search) {
        m_field = new BoundLineEdit(search, QStringLiteral("Search"), this);
        m_field->setObjectName(QStringLiteral("headerSearch"));
        m_field->setFixedSize(260, kFieldHeight);
        m_field->setClearButtonEnabled(true);
        m_field->setStyleSheet(QStringLiteral("QLineEdit { background: #F2F3F5; border: none; border-radius: 8px;"
                                              " padding: 0 10px; color: #1F2A56; }"));
        // Hidden until setSearchVisible(true).
        m_field->hide();
        // textEdited fires only for the user's edits, not for setText, so text set by code does
        // not emit searchEdited.
        connect(m_field, &QLineEdit::textEdited, this, &SearchHeader::searchEdited);

        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("headerSearchButton"));
        m_button->setIcon(QIcon(AssetImages::pixmap(QStringLiteral(":/assets/images/search.png"))));
        m_button->setIconSize(QSize(24, 24));
        m_button->setAutoRaise(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setToolTip(QStringLiteral("Search"));
        m_button->setAccessibleName(QStringLiteral("Search"));
        // Only emits; the page decides whether to show the field.
        connect(m_button, &QToolButton::clicked, this, &SearchHeader::searchToggled);
        m_layout->addWidget(m_field);
        m_layout->addWidget(m_button);
    }
    // The same height with the field shown or hidden, with or without search.
    setFixedHeight(kTop + kBottom + qMax(kFieldHeight, m_title->sizeHint().height()));
}

void SearchHeader::setOnBack(std::function<void()> onBack)
{
    // Created on the first call only; later calls just rewire the click.
    if (!m_back) {
        m_back = new IconButton(GlyphIcon::pixmap(Glyph::ArrowBack, 26, WidgetStyle::primary(), 2.0), QSize(30, 30),
                                this);
        m_back->setObjectName(QStringLiteral("backArrow"));
        m_back->setAccessibleName(QStringLiteral("Back"));
        m_layout->insertWidget(0, m_back);
        // Drawn first, at the left: the header's first stop of Tab, where
        // the keyboard goes when its page is shown.
        chainTabOrderWithin(this, {m_back, m_field, m_button});
    }
    // Drops the previous handler, so repeated calls replace rather than stack.
    disconnect(m_back, &IconButton::clicked, this, nullptr);
    connect(m_back, &IconButton::clicked, this, [onBack = std::move(onBack)] {
        // An empty function is ignored.
        if (onBack)
            onBack();
    });
}

void SearchHeader::setSearchVisible(bool visible)
{
    // Without a field nothing happens; an unchanged state does not take the focus again.
    if (!m_field || m_field->isVisibleTo(this) == visible)
        return;
    m_field->setVisible(visible);
    if (visible)
        m_field->setFocus(Qt::OtherFocusReason);
}
