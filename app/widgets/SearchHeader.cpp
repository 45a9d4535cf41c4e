#include "widgets/SearchHeader.h"

#include "widgets/BoundLineEdit.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

SearchHeader::SearchHeader(const QString &title, TextEditingController *search, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_field(new BoundLineEdit(search, QStringLiteral("Search"), this))
    , m_button(new QToolButton(this))
{
    setObjectName(QStringLiteral("searchHeader"));
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_title->setFont(WidgetStyle::inter(24, QFont::Bold));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF1F2A56));
    m_title->setPalette(titlePalette);

    m_field->setObjectName(QStringLiteral("headerSearch"));
    m_field->setFixedSize(260, 38);
    m_field->setClearButtonEnabled(true);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: #F2F3F5; border: none; border-radius: 8px;"
                                          " padding: 0 10px; color: #1F2A56; }"));
    m_field->hide();
    connect(m_field, &QLineEdit::textEdited, this, &SearchHeader::searchEdited);

    m_button->setObjectName(QStringLiteral("headerSearchButton"));
    m_button->setIcon(QIcon(QStringLiteral(":/assets/images/search.png")));
    m_button->setIconSize(QSize(24, 24));
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setToolTip(QStringLiteral("Search"));
    connect(m_button, &QToolButton::clicked, this, &SearchHeader::searchToggled);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(m_field);
    layout->addWidget(m_button);
    setFixedHeight(20 + 12 + qMax(m_field->height(), m_title->sizeHint().height()));
}

void SearchHeader::setSearchVisible(bool visible)
{
    if (m_field->isVisibleTo(this) == visible)
        return;
    m_field->setVisible(visible);
    if (visible)
        m_field->setFocus();
}
