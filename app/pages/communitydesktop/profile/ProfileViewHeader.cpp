/*
 * Builds the header row of the profile page's inner views from its callbacks: the back arrow
 * exists only with onBack, and the search field and icon only with onSearch. Typed text goes into
 * the state's searchController before onSearch runs. redraw copies the state's showSearch and text
 * back into the field, so the state holds the search.
 */
#include "pages/communitydesktop/profile/ProfileViewHeader.h"

#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "widgets/GlyphIcon.h"
#include "widgets/IconButton.h"
#include "widgets/StyledLabel.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

ProfileViewHeader::ProfileViewHeader(const QString &title, ProfilePageState *state, std::function<void()> onBack,
                                     std::function<void(const QString &)> onSearch, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_heading(styledLabel(title, 24, QFont::Bold))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (onBack) {
        m_back = new IconButton(GlyphIcon::pixmap(Glyph::ArrowBack, 26, WidgetStyle::primary(), 2.0), QSize(30, 30));
        m_back->setObjectName(QStringLiteral("backArrow"));
        connect(m_back, &IconButton::clicked, this, [onBack] { onBack(); });
        layout->addWidget(m_back);
    }
    m_heading->setObjectName(QStringLiteral("viewHeading"));
    layout->addWidget(m_heading);
    layout->addStretch(1);
    if (onSearch) {
        m_search = new QLineEdit;
        m_search->setObjectName(QStringLiteral("searchField"));
        m_search->setFixedWidth(280);
        m_search->setFont(WidgetStyle::inter(14));
        m_search->setStyleSheet(QStringLiteral(
            "QLineEdit { background: white; border: 1px solid #C9CDE3; border-radius: 17px; padding: 6px 14px;"
            " color: #444C85; }"));
        // textEdited fires only on user edits, not on setText, so redraw's setText never calls
        // onSearch again.
        connect(m_search, &QLineEdit::textEdited, this, [this, onSearch](const QString &text) {
            m_state->searchController.setText(text);
            onSearch(text);
        });
        m_searchIcon = new IconButton(QStringLiteral(":/assets/images/search.png"), QSize(28, 28));
        m_searchIcon->setObjectName(QStringLiteral("searchIcon"));
        // The icon only flips the state; the field shows or hides on the next redraw.
        connect(m_searchIcon, &IconButton::clicked, state, &ProfilePageState::toggleSearch);
        layout->addWidget(m_search);
        layout->addWidget(m_searchIcon);
    }
    redraw();
}

void ProfileViewHeader::redraw()
{
    if (!m_search)
        return;
    m_search->setVisible(m_state->showSearch());
    // Comparing first avoids a setText on every redraw, which would move the cursor to the end
    // while the user types.
    if (m_search->text() != m_state->searchController.text())
        m_search->setText(m_state->searchController.text());
}
