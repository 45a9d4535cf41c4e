/*
 * Builds the picker's title, search box and country list, keeps the list filtered to the search
 * text, and turns a chosen row into the countrySelected signal followed by dismiss. The list holds
 * only matching rows: fillList rebuilds it on every change of the text, and applyFilter then picks
 * the current row. The keyboard stays in the search box, whose event filter moves the list's
 * current row, so Enter takes that row. The list height is fitted to the covered window when
 * built, after opening, and on every window resize.
 */
#include "widgets/CountryPickerDialog.h"

#include "widgets/CountryItemDelegate.h"
#include "widgets/CountryList.h"
#include "widgets/WidgetStyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 420;
constexpr int kMaxListHeight = 440;
} // namespace

CountryPickerDialog::CountryPickerDialog(const QString &currentIsoCode)
    : DialogRoute(nullptr, true)
    , m_search(new QLineEdit)
    , m_list(new QListWidget)
    , m_initialIso(currentIsoCode.toUpper())
{
    setObjectName(QStringLiteral("countryPicker"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 18, 16, 12);
    column->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("Select your country"));
    title->setFont(WidgetStyle::inter(17, QFont::DemiBold));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, WidgetStyle::primary());
    title->setPalette(titlePalette);
    title->setContentsMargins(4, 0, 0, 0);
    column->addWidget(title);

    m_search->setObjectName(QStringLiteral("countrySearch"));
    m_search->setPlaceholderText(QStringLiteral("Search by country name or dial code"));
    m_search->setFont(WidgetStyle::fieldFont());
    m_search->setClearButtonEnabled(true);
    m_search->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #F2F3F5; border: 1px solid #F2F3F5; border-radius: 7px; padding: 8px 10px;"
        " color: #444C85; }"
        "QLineEdit:focus { border: 1px solid #A6AACB; }"));
    // The filter lets the arrow and page keys pressed in the search box move the list's current
    // row.
    m_search->installEventFilter(this);
    column->addWidget(m_search);

    m_list->setObjectName(QStringLiteral("countryList"));
    // The delegate is parented to the list, so it is freed along with it.
    m_list->setItemDelegate(new CountryItemDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setFocusPolicy(Qt::NoFocus); // the keyboard stays in the search box
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget { background: white; outline: none; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: #C9CBDC; border-radius: 2px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // The list starts with every country, and fillList makes the opening country current.
    fillList(CountryList::all());
    column->addWidget(m_list);

    setContent(content);
    setPreferredWidth(kDialogWidth);
    fitListHeight();

    connect(m_search, &QLineEdit::textChanged, this, &CountryPickerDialog::applyFilter);
    // chooseItem ignores a null item, so Enter does nothing when there are no matches.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { chooseItem(m_list->currentItem()); });
    connect(m_list, &QListWidget::itemClicked, this, &CountryPickerDialog::chooseItem);
    // The list is refitted on each window resize, so it never outgrows the window.
    connect(this, &WindowOverlay::windowResized, this, &CountryPickerDialog::fitListHeight);
}

CountryPickerDialog *CountryPickerDialog::openFor(QWidget *context, const QString &currentIsoCode)
{
    auto *dialog = new CountryPickerDialog(currentIsoCode);
    dialog->open(context);
    // The height is fitted again after open, now that coveredWindow() can return the window whose
    // height bounds the list.
    dialog->fitListHeight();
    // Focus goes to the search box so that typing filters the list at once.
    dialog->m_search->setFocus(Qt::PopupFocusReason);
    return dialog;
}

QStringList CountryPickerDialog::visibleIsoCodes() const
{
    QStringList codes;
    // These rows are the current matches, since fillList removes all the others.
    for (int row = 0; row < m_list->count(); ++row)
        codes.append(m_list->item(row)->data(CountryItemDelegate::IsoCodeRole).toString());
    return codes;
}

bool CountryPickerDialog::choose(const QString &isoCode)
{
    const QString code = isoCode.toUpper();
    // Only the rows listed now are searched, so a country the search has left out returns false.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(CountryItemDelegate::IsoCodeRole).toString() == code) {
            chooseItem(m_list->item(row));
            return true;
        }
    }
    return false;
}

void CountryPickerDialog::fillList(const QList<Country> &countries)
{
    // Rows the search leaves out are taken away rather than hidden: Qt's list
    // tells assistive tools of its current row by its place among the shown
    // rows but answers for rows by their place among all of them, so a
    // hidden row before the current one makes a reader hear another
    // country. Rows made anew are also new objects to a reader, which reads
    // their names afresh.
    m_list->clear();
    for (const Country &country : countries) {
        auto *item = new QListWidgetItem(country.name, m_list);
        item->setData(CountryItemDelegate::IsoCodeRole, country.isoCode);
        item->setData(CountryItemDelegate::DialTextRole, country.dialText());
        // Read with its dial code, as the row shows it.
        item->setData(Qt::AccessibleTextRole, country.dialText().isEmpty() ? country.name
                                                                        : country.name + QStringLiteral(", ") + country.dialText());
        item->setToolTip(QStringLiteral("%1 %2").arg(country.name, country.dialText()));
        // This also applies while filtering: the opening country becomes current whenever it is
        // among the results.
        if (country.isoCode == m_initialIso)
            m_list->setCurrentItem(item);
    }
}

void CountryPickerDialog::applyFilter(const QString &query)
{
    // A query made only of whitespace counts as not searching, in line with CountryList::matches,
    // which trims.
    const bool searching = !query.trimmed().isEmpty();
    fillList(CountryList::search(query));
    // While searching, the first match is the one Enter takes; else the
    // country the picker opened on.
    if (searching || !m_list->currentItem())
        m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    // Matches are scrolled to the top so the first one is in view, while the full list centres the
    // current country.
    if (QListWidgetItem *current = m_list->currentItem())
        m_list->scrollToItem(current, searching ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtCenter);
}

void CountryPickerDialog::chooseItem(QListWidgetItem *item)
{
    // isFinished() stops a second choice, such as a click arriving after Enter has already
    // dismissed the dialog.
    if (!item || isFinished())
        return;
    // The full Country is looked up again from the ISO code stored on the row.
    const auto country = CountryList::find(item->data(CountryItemDelegate::IsoCodeRole).toString());
    if (!country)
        return;
    // The signal is sent before dismiss, so listeners hear of the choice while the dialog is still
    // open.
    emit countrySelected(*country);
    dismiss(country->isoCode);
}

void CountryPickerDialog::moveCurrent(int step)
{
    // With no current row (-1), a step of 1 lands on row 0. Steps past either end are ignored, so
    // the current row never wraps.
    const int next = m_list->currentRow() + step;
    if (next >= 0 && next < m_list->count()) {
        m_list->setCurrentRow(next);
        m_list->scrollToItem(m_list->item(next));
    }
}

bool CountryPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            moveCurrent(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
            // A page is one row fewer than fit in the viewport, and at least 1. A viewport 440
            // high with rows 35 high gives 12 - 1 = 11. The inner qMax keeps the divisor from
            // dropping below 1 when the list has no rows.
            const int rows = qMax(1, m_list->viewport()->height() / qMax(1, m_list->sizeHintForRow(0)) - 1);
            // Stepping one row at a time stops cleanly at the first or last row.
            for (int i = 0; i < rows; ++i)
                moveCurrent(key->key() == Qt::Key_PageDown ? 1 : -1);
            return true;
        }
    }
    // Every other key, and every other watched object, goes on to the base handling.
    return DialogRoute::eventFilter(watched, event);
}

void CountryPickerDialog::showEvent(QShowEvent *event)
{
    DialogRoute::showEvent(event);
    // The current row is centred each time the dialog is shown.
    if (QListWidgetItem *item = m_list->currentItem())
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void CountryPickerDialog::fitListHeight()
{
    // As tall as the window allows, up to a comfortable maximum: the card
    // keeps 24 free above and below, and the title and search box take the rest.
    const int rowHeight = qMax(1, m_list->sizeHintForRow(0));
    int available = kMaxListHeight;
    if (QWidget *window = coveredWindow())
        available = window->height() - 48 - 18 - 12 - 12 * 2 - 24 - 40;
    // The list is never shorter than three rows and never taller than kMaxListHeight.
    const int height = qBound(rowHeight * 3, available, kMaxListHeight);
    // The height is set only when the size or the minimum differs, so repeated resizes with the
    // same result change nothing.
    if (m_list->height() != height || m_list->minimumHeight() != height)
        m_list->setFixedHeight(height);
}
