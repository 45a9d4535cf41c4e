/*
 * Builds the side menu as a row of up to three parts: the main column of sections, the secondary
 * panel with the selected section's entries, and a one-pixel divider. Parts are not updated in
 * place: on each change of the model or the state, redraw throws away the column and the panel and
 * builds new ones from AppModel's selected index and sub-menu title and from SideMenuState's user
 * type and flags. Taps only call SideMenuState, whose changes to the model or to itself trigger
 * the next redraw.
 */
#include "pages/SideMenu.h"

#include "global/AppModel.h"
#include "pages/PageRouter.h"
#include "pages/SecondaryMenuButton.h"
#include "pages/SelectedPageButton.h"
#include "pages/SideMenuState.h"
#include "widgets/AssetImages.h"
#include "widgets/TextButton.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QColor kEntryColour = QColor::fromRgba(0xFF5E6E91);
const QColor kEntryOffColour = QColor::fromRgba(0xFFA3A9B7);
const QColor kPanelColour = QColor::fromRgba(0xFFF2F6FF);
const QColor kHeaderColour = QColor::fromRgba(0xFF1F2A56);

// A plain QWidget is transparent; auto-fill makes it paint the palette's Window colour.
void fillMenuBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void colourText(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

SideMenu::SideMenu(AppModel &model, bool showMainColumn, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_showMainColumn(showMainColumn)
    , m_state(new SideMenuState(model, this))
{
    setObjectName(QStringLiteral("SideMenu"));
    // In the drawer (no main column) the width is left to the surrounding layout.
    if (showMainColumn)
        setFixedWidth(menuWidth);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (showMainColumn) {
        // The divider exists only with the main column; otherwise m_divider stays null and redraw
        // skips it.
        m_divider = new QWidget(this);
        m_divider->setObjectName(QStringLiteral("menuDivider"));
        m_divider->setFixedWidth(1);
        fillMenuBackground(m_divider, QColor::fromRgba(0xFFE1E7F5));
    }
    // The constructor also calls redraw itself, so the menu is drawn before either signal fires.
    connect(&m_model, &AppModel::changed, this, &SideMenu::redraw);
    connect(m_state, &SideMenuState::changed, this, &SideMenu::redraw);
    redraw();
}

SideMenu::~SideMenu() = default;

void SideMenu::redraw()
{
    // The keyboard stays on the entry it was on: it moves to the new part's
    // entry of the same name before the old part goes.
    QWidget *focus = QApplication::focusWidget();
    // Only focus inside the menu is carried over, and by object name, because the focused widget
    // itself is about to be deleted; entries are named by section index or entry text, so the
    // names are the same in the rebuilt parts.
    const QString focused = focus && isAncestorOf(focus) ? focus->objectName() : QString();
    // QPointer makes parts already deleted come back null; on the first call both are null and
    // nothing is removed.
    const QList<QPointer<QWidget>> oldParts{m_column, m_panel};
    for (QWidget *old : oldParts) {
        if (old)
            layout()->removeWidget(old);
    }
    if (m_showMainColumn) {
        m_column = buildMainColumn();
        layout()->addWidget(m_column);
        m_column->show(); // now, not when the layout gets to it
    }
    m_panel = buildPanel();
    // A hairline between the menu and the content area (stays in place).
    if (m_divider)
        layout()->removeWidget(m_divider);
    layout()->addWidget(m_panel);
    m_panel->show();
    if (m_divider)
        layout()->addWidget(m_divider);
    if (!focused.isEmpty()) {
        // findChildren searches the whole tree, which still holds the old parts until deleteLater
        // runs; the ancestor test limits the match to the new column and panel.
        for (QAbstractButton *entry : findChildren<QAbstractButton *>(focused)) {
            if ((m_column && m_column->isAncestorOf(entry)) || m_panel->isAncestorOf(entry)) {
                entry->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // The old parts may hold the button whose tap led here: delete them later.
    for (QWidget *old : oldParts) {
        if (old) {
            // Hidden at once so they vanish now; deleteLater leaves their destruction to the event
            // loop.
            old->hide();
            old->deleteLater();
        }
    }
}

QWidget *SideMenu::buildMainColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("mainColumn"));
    column->setFixedWidth(mainColumnWidth);
    fillMenuBackground(column, Qt::white);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 28, 0, 0);
    layout->setSpacing(6);

    auto *logo = new QLabel(column);
    logo->setObjectName(QStringLiteral("menuLogo"));
    logo->setFixedSize(35, 46);
    // The logo is scaled in device pixels and tagged with the ratio, so it fills its 35 × 46
    // logical area sharply; at a ratio of 2 it is scaled to fit 70 × 92 pixels.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = AssetImages::pixmap(QStringLiteral(":/assets/images/quorvantel.png"))
                          .scaled(QSize(35, 46) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    logo->setPixmap(picture);
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(30);

    const bool all = m_state->seesAllSections();
    for (const MenuSection &section : PageRouter::sections()) {
        // A patientsOnly section is hidden from users who do not see all sections; the placeholder
        // takes the height the entry would have had: 80, as a SelectedPageButton, for an icon
        // section and 0 for the text entry.
        if (section.patientsOnly && !all) {
            // An empty placeholder keeps the column's rhythm.
            auto *placeholder = new QWidget(column);
            placeholder->setObjectName(QStringLiteral("sectionPlaceholder"));
            placeholder->setFixedSize(mainColumnWidth, section.picture.isEmpty() ? 0 : 80);
            layout->addWidget(placeholder);
            continue;
        }
        const int index = section.index;
        // The tap holds a QPointer, so a tap that arrives after the state is gone does nothing.
        QPointer<SideMenuState> state = m_state;
        auto onTap = [state, index] {
            if (state)
                state->tapSection(index);
        };
        // The flag only picks the picture; the tap still reaches tapSection, which checks the flag
        // itself.
        const bool flagOn = PageRouter::isOn(m_state->flags(), section.flag);
        // A section without a picture is drawn as the text entry; each such entry gets the name
        // "gettingStartedEntry", which gettingStartedEntry() looks up.
        if (section.picture.isEmpty()) {
            auto *entry = new TextButton(section.label, column);
            entry->setObjectName(QStringLiteral("gettingStartedEntry"));
            entry->setFont(WidgetStyle::inter(16, QFont::Bold));
            entry->setTextFlags(Qt::AlignCenter | Qt::TextWordWrap);
            entry->setFixedWidth(mainColumnWidth);
            entry->setTextColor(kHeaderColour);
            connect(entry, &QAbstractButton::clicked, this, onTap);
            layout->addSpacing(12);
            layout->addWidget(entry);
            continue;
        }
        // An entry is drawn selected when the model's selected index is its section's index; the
        // name "section" plus index is what redraw uses to give it the focus back.
        auto *button = new SelectedPageButton(onTap, m_model.selectedIndex() == index, section.picture, flagOn,
                                              section.disabledPicture, section.label, column);
        button->setObjectName(QStringLiteral("section%1").arg(index));
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return column;
}

QWidget *SideMenu::buildPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("secondaryPanel"));
    fillMenuBackground(panel, kPanelColour);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(18, 34, 18, 16);
    layout->setSpacing(6);

    const int index = m_model.selectedIndex();
    // The panel's contents are drawn for section 0, or for any section when the user sees all of
    // them; otherwise the panel holds only the stretch.
    const bool shown = index == 0 || m_state->seesAllSections();
    if (shown) {
        // Only section 2 gets the badge above its header.
        if (index == 2) {
            auto *badge = new QLabel(QStringLiteral("Respiratory"), panel);
            badge->setObjectName(QStringLiteral("panelBadge"));
            badge->setFont(WidgetStyle::inter(11, QFont::DemiBold));
            badge->setStyleSheet(QStringLiteral("QLabel { background: #DDE6FF; color: #444C85; border-radius: 9px;"
                                                " padding: 2px 10px; }"));
            layout->addWidget(badge, 0, Qt::AlignLeft);
            layout->addSpacing(2);
        }
        const QString headerText = PageRouter::header(index);
        // An empty header adds neither a label nor the spacing under it.
        if (!headerText.isEmpty()) {
            auto *header = new QLabel(headerText, panel);
            header->setObjectName(QStringLiteral("panelHeader"));
            header->setFont(WidgetStyle::inter(24, QFont::Bold));
            colourText(header, kHeaderColour);
            layout->addWidget(header);
            layout->addSpacing(18);
        }
        const QString selected = selectedEntry(index, m_model.subMenuTitle());
        for (const MenuEntry &entry : PageRouter::entries(index)) {
            // An entry whose colour flag is off is only drawn in the off colour; it stays
            // clickable.
            const bool on = PageRouter::isOn(m_state->flags(), entry.colourFlag);
            auto *button = new SecondaryMenuButton(entry.text, on ? kEntryColour : kEntryOffColour,
                                                   entry.text == selected, panel);
            // Entry names follow their text, so two entries with the same text would share a name
            // and redraw would focus the first one it finds.
            button->setObjectName(QStringLiteral("entry_") + entry.text);
            QPointer<SideMenuState> state = m_state;
            const QString text = entry.text;
            connect(button, &QAbstractButton::clicked, this, [state, text] {
                if (state)
                    state->tapEntry(text);
            });
            layout->addWidget(button);
        }
    }
    layout->addStretch();
    return panel;
}

// First match on text; failing that, the entry of the section's first page. For example, a title
// left over from another section lights the first page's entry. When no entry has that page
// either, it gives an empty string.
QString SideMenu::selectedEntry(int index, const QString &subMenuTitle)
{
    const QList<MenuEntry> &entries = PageRouter::entries(index);
    for (const MenuEntry &entry : entries) {
        if (entry.text == subMenuTitle)
            return entry.text;
    }
    // A title of another section: the content area shows the section's
    // first page (a main-column tap opened it), so its entry is the one lit.
    const PageKind shown = PageRouter::firstPage(index);
    for (const MenuEntry &entry : entries) {
        if (entry.page == shown)
            return entry.text;
    }
    return {};
}

QList<SelectedPageButton *> SideMenu::sectionButtons() const
{
    // Without the main column m_column is never set, so these give an empty list or null.
    return m_column ? m_column->findChildren<SelectedPageButton *>() : QList<SelectedPageButton *>();
}

QWidget *SideMenu::gettingStartedEntry() const
{
    return m_column ? m_column->findChild<QWidget *>(QStringLiteral("gettingStartedEntry")) : nullptr;
}

QList<SecondaryMenuButton *> SideMenu::entryButtons() const
{
    return m_panel ? m_panel->findChildren<SecondaryMenuButton *>() : QList<SecondaryMenuButton *>();
}

QLabel *SideMenu::panelHeader() const
{
    return m_panel ? m_panel->findChild<QLabel *>(QStringLiteral("panelHeader")) : nullptr;
}
