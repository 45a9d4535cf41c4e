/*
 * Builds the placeholder's widgets once, in the constructor: a heading with the page title and a
 * fixed note under it, both centred and wrapping, stacked in a vertical layout with equal
 * stretches above and below so the pair stays in the middle of whatever height the page gets.
 */
#include "pages/PlaceholderPage.h"

#include "widgets/WidgetStyle.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_heading(new QLabel(title, this))
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    // The title is also the accessible name, so assistive tools name the page by it and not only
    // through the heading label.
    setAccessibleName(title);

    m_heading->setObjectName(QStringLiteral("placeholderTitle"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    m_heading->setFont(WidgetStyle::inter(26, QFont::Bold));
    // Each label edits its own copy of the palette; setting WindowText colours that label's text
    // and leaves the page's palette alone.
    QPalette palette = m_heading->palette();
    palette.setColor(QPalette::WindowText, WidgetStyle::primary());
    m_heading->setPalette(palette);

    auto *note = new QLabel(QStringLiteral("This page is coming in a later update."), this);
    note->setObjectName(QStringLiteral("placeholderNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setFont(WidgetStyle::inter(15));
    palette = note->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF8A94B0));
    note->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // The two stretches share the spare height equally, which centres the heading and note
    // vertically; the 8-pixel spacing keeps them apart.
    layout->addStretch();
    layout->addWidget(m_heading);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addStretch();
}
