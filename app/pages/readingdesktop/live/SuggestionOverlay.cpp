/*
 * Builds and paints the floating list of place suggestions from LiveWeather's state. refresh()
 * builds a key from the shown flag and each prediction's description and id. Only when that key
 * differs from the last built one does it move the keyboard home, delete the old row buttons and
 * make one button per prediction that has a description; a click on a row calls choosePlace with
 * that prediction's id. elideRows() shortens each row's label to the panel's width after every
 * rebuild and resize. Tab moves and keys the rows do not use are sent on to the key target, so the
 * panel acts as part of the drawer even though it is a child of the window.
 */
#include "pages/readingdesktop/live/SuggestionOverlay.h"

#include "pages/readingdesktop/live/LiveWeather.h"
#include "widgets/ButtonArrows.h"
#include "widgets/PlainLabel.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// The corner radius of the painted panel; each shadow ring adds 1 to 3 to it.
constexpr qreal kSuggestionRadius = 10;
// The inner margin on every side; preferredHeight and the width elideRows allows both subtract it
// twice.
constexpr int kSuggestionPadding = 6;
} // namespace

// m_content has no parent until m_scroll->setWidget takes it. The no-match label and a stretch
// stay in m_rowsLayout for good, and refresh inserts rows in front of them. The panel starts
// hidden and the drawer decides when to show it.
SuggestionOverlay::SuggestionOverlay(LiveWeather &weather, QWidget *window)
    : QWidget(window)
    , m_weather(weather)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_content))
    , m_noMatch(new QLabel(QStringLiteral("No matching places"), m_content))
{
    setObjectName(QStringLiteral("suggestionOverlay"));
    // Up and Down go from place to place.
    ButtonArrows::moveAmongButtons(this);
    // Keeps the area outside the rounded panel drawn in paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSuggestionPadding, kSuggestionPadding, kSuggestionPadding, kSuggestionPadding);
    m_scroll->setAccessibleName(QStringLiteral("Places"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The scroll area and its viewport widget are made transparent so the white panel painted
    // underneath shows through.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_noMatch->setFont(WidgetStyle::inter(13));
    m_noMatch->setStyleSheet(QStringLiteral("color: #8A8FA8; padding: 0 10px;"));
    // Given a row's height, so that preferredHeight's one-row case for an empty list fits this
    // line.
    m_noMatch->setFixedHeight(rowHeight);
    m_rowsLayout->addWidget(m_noMatch);
    // The stretch stays last and pushes the rows to the top when there are fewer rows than fit.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    layout->addWidget(m_scroll);
    hide();
}

QString SuggestionOverlay::rowText(int index) const
{
    const QPushButton *button = row(index);
    // The full description is read from the button's property, because the label holds only the
    // elided text. Out of range, row() returns null and this returns an empty string.
    return button ? button->property("description").toString() : QString();
}

QLabel *SuggestionOverlay::rowLabel(int index) const
{
    const QPushButton *button = row(index);
    // Found by the object name that refresh gives the label.
    return button ? button->findChild<QLabel *>(QStringLiteral("suggestionText")) : nullptr;
}

bool SuggestionOverlay::hasContent() const
{
    // True whenever suggestions are to be shown, even with no predictions, because the no-match
    // line then counts as content.
    return m_weather.showSuggestions();
}

int SuggestionOverlay::preferredHeight() const
{
    // An empty list still takes one row for the no-match line. With 9 rows: min(9, 6) = 6, and 6 *
    // 40 + 12 = 252. With none: 40 + 12 = 52.
    const int rows = m_rows.isEmpty() ? 1 : std::min<int>(int(m_rows.size()), maxVisibleRows);
    return rows * rowHeight + 2 * kSuggestionPadding;
}

void SuggestionOverlay::refresh()
{
    QStringList key;
    key << (m_weather.showSuggestions() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    if (m_weather.showSuggestions()) {
        for (const Predictions &prediction : m_weather.predictions())
            key << prediction.description.value_or(QString()) << prediction.place_id.value_or(QString());
    }
    // An unchanged key keeps the existing rows, so a redraw that changes nothing keeps their focus
    // and hover. m_built forces the first call to build.
    if (m_built && key == m_shownKey)
        return;
    m_built = true;
    m_shownKey = key;

    // A focused row would otherwise be deleted with the keyboard on it; the keyboard goes to the
    // search field first.
    focusHome();
    qDeleteAll(m_rows);
    m_rows.clear();
    if (m_weather.showSuggestions()) {
        int index = 0;
        for (const Predictions &prediction : m_weather.predictions()) {
            if (!prediction.description)
                continue; // a row needs its text
            // The button has no text of its own (it would read "&" as a
            // mnemonic); a plain label inside shows the description.
            auto *button = new QPushButton(m_content);
            button->setObjectName(QStringLiteral("suggestionRow"));
            button->setProperty("description", *prediction.description);
            button->setFixedHeight(rowHeight);
            button->setCursor(Qt::PointingHandCursor);
            // The description is escaped into rich text, so the tooltip shows it as plain words.
            button->setToolTip(Qt::convertFromPlainText(*prediction.description, Qt::WhiteSpaceNormal));
            // Read as the place's name (the tool tip is markup).
            button->setAccessibleName(*prediction.description);
            button->setAccessibleDescription(QStringLiteral("Place"));
            button->setStyleSheet(QStringLiteral(
                "QPushButton { border: none; border-radius: 6px; background: transparent; }"
                "QPushButton:hover { background: #EEF0F8; }"));
            auto *rowLayout = new QHBoxLayout(button);
            rowLayout->setContentsMargins(10, 0, 10, 0);
            auto *text = new PlainLabel(button);
            text->setObjectName(QStringLiteral("suggestionText"));
            text->setFont(WidgetStyle::inter(13));
            text->setStyleSheet(QStringLiteral("color: #222222; background: transparent;"));
            // Mouse clicks pass through the label to the button.
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            rowLayout->addWidget(text);
            // The id is copied into the lambda so the click does not depend on predictions that
            // may be replaced later. A row whose prediction has no id does nothing when clicked.
            const std::optional<QString> placeId = prediction.place_id;
            connect(button, &QPushButton::clicked, this, [this, placeId] {
                if (placeId)
                    m_weather.choosePlace(*placeId);
            });
            // Inserting at a running index keeps the rows in prediction order, in front of the
            // no-match label and the stretch.
            m_rowsLayout->insertWidget(index++, button);
            m_rows.append(button);
        }
    }
    // The no-match line shows only while suggestions are shown and no prediction had a
    // description.
    m_noMatch->setVisible(m_weather.showSuggestions() && m_rows.isEmpty());
    elideRows();
}

void SuggestionOverlay::focusHome()
{
    // Acts only when a widget inside the panel holds the keyboard; focus elsewhere is left alone.
    if (m_focusHome && isAncestorOf(QApplication::focusWidget()))
        m_focusHome->setFocus(Qt::OtherFocusReason);
}

bool SuggestionOverlay::focusNextPrevChild(bool next)
{
    if (!m_keyTarget)
        return QWidget::focusNextPrevChild(next);
    // The move becomes a Tab or Backtab key press sent to the key target, so the drawer picks the
    // next stop. Returning true tells Qt the move was handled.
    QKeyEvent key(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QCoreApplication::sendEvent(m_keyTarget, &key);
    return true;
}

void SuggestionOverlay::keyPressEvent(QKeyEvent *event)
{
    // Escape on a place goes back to the search field first; what the rows
    // leave otherwise (Escape in the field too) goes on to the drawer.
    if (event->key() == Qt::Key_Escape && m_focusHome && isAncestorOf(QApplication::focusWidget())) {
        m_focusHome->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    if (m_keyTarget) {
        // A copy of the key is sent to the target, and its accepted state is copied back so that
        // keys the target ignores travel on to the parents.
        QKeyEvent key(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                      ushort(event->count()));
        QCoreApplication::sendEvent(m_keyTarget, &key);
        event->setAccepted(key.isAccepted());
        return;
    }
    QWidget::keyPressEvent(event);
}

void SuggestionOverlay::elideRows()
{
    // The text gets at least 40 pixels. For example, a width of 300 gives 300 - 12 - 24 = 264.
    const int available = std::max(40, width() - 2 * kSuggestionPadding - 24);
    for (int i = 0; i < m_rows.size(); ++i) {
        QLabel *text = rowLabel(i);
        const QFontMetrics metrics(text->font());
        // Each pass elides from the full description, so widening the panel brings the text back.
        text->setText(metrics.elidedText(rowText(i), Qt::ElideRight, available));
    }
}

void SuggestionOverlay::resizeEvent(QResizeEvent *)
{
    elideRows();
}

void SuggestionOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel is inset so its shadow fits: 3 on each side, 2 at the top, 4 at the bottom.
    const QRectF panel = QRectF(rect()).adjusted(3, 2, -3, -4);
    // Three rings, grown by 3, 2 and 1 and each shifted down 2, are filled with alpha 10 each, so
    // where they overlap near the panel the shadow is darker.
    for (int i = 3; i > 0; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(panel.adjusted(-i, -i + 2, i, i + 2), kSuggestionRadius + i, kSuggestionRadius + i);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    QPainterPath path;
    path.addRoundedRect(panel, kSuggestionRadius, kSuggestionRadius);
    // Filled white first, then outlined with a 1-pixel border.
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(QColor(0xE1, 0xE4, 0xEE), 1));
    painter.drawPath(path);
}
