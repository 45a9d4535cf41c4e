#include "pages/ChatDoctorPage.h"

#include "global/AliveGuard.h"
#include "global/AppModel.h"
#include "global/DirectionControls.h"
#include "main/MyApp.h"
#include "pages/ChatDoctorPageState.h"
#include "pages/chat/ChatMessageList.h"
#include "pages/login/LoginPage.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/Error.h"
#include "widgets/FocusReturn.h"
#include "widgets/MaxLinesLabel.h"
#include "widgets/GrowingTextField.h"
#include "widgets/Navigator.h"
#include "widgets/PageStyle.h"
#include "widgets/PlainLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/TabOrder.h"
#include "widgets/WidgetStyle.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QColor kConsoleInk = QColor::fromRgba(0xFF1F2A56);
const QColor kLine = QColor::fromRgba(0xFFE3E6EE);

AppModel *consoleModelFor(const QWidget *widget)
{
    if (MyApp *app = MyApp::of(widget))
        return app->model();
    static AppModel *standalone = new AppModel; // a console shown on its own
    return standalone;
}

// One user of the list: the name (elided when long) over a thin line. The
// chosen one looks like the others (the name over the conversation says whose
// it is); it is checked for screen readers. Tab reaches a row, Enter or Space
// picks it, and while it has the keyboard's focus it is outlined.
class UserRow : public QAbstractButton
{
public:
    UserRow(const QString &name, QWidget *parent)
        : QAbstractButton(parent)
    {
        // Read as an item of the list, chosen while checked (not a check box).
        AccessibleWidgets::setRole(this, QAccessible::ListItem);
        setCheckable(true);
        setAutoExclusive(false);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(WidgetStyle::inter(15, QFont::Medium));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(52);
        setName(name);
    }

    void setName(const QString &name)
    {
        if (m_named && name == text())
            return;
        m_named = true;
        setText(name);
        setAccessibleName(name);
        // A tool tip reads markup: the name is escaped to show as it is.
        setToolTip(name.isEmpty() ? QString()
                                  : Qt::convertFromPlainText(withStrayDirectionControlsNeutralised(name),
                                                             Qt::WhiteSpaceNormal));
    }

    bool showsFocusMark() const { return m_keyboardFocus && hasFocus(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect().adjusted(0, 0, 0, -1), QColor::fromRgba(0xFFF6F7FA));
        painter.fillRect(QRect(0, height() - 1, width(), 1), kLine);
        if (showsFocusMark()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(WidgetStyle::primary(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -4), 6, 6);
        }
        painter.setPen(kConsoleInk);
        painter.setFont(font());
        const QRect area = rect().adjusted(20, 0, -12, -1);
        // An override in the name reverses nothing: only what would reach
        // past it is neutralised (the name itself is kept as it came).
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(withStrayDirectionControlsNeutralised(text()), Qt::ElideRight,
                                                  area.width()));
    }
    void focusInEvent(QFocusEvent *event) override
    {
        // Only focus that came from the keyboard is marked, not a click.
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
            || event->reason() == Qt::ShortcutFocusReason;
        QAbstractButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        m_keyboardFocus = false;
        QAbstractButton::focusOutEvent(event);
        update();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            event->accept();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    bool m_keyboardFocus = false;
    bool m_named = false;
};

QWidget *line(QWidget *parent, Qt::Orientation orientation)
{
    auto *line = new QWidget(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kLine);
    line->setPalette(palette);
    return line;
}

} // namespace

ChatDoctorPage::ChatDoctorPage(QWidget *parent)
    : QWidget(parent)
    , m_model(consoleModelFor(this))
    , m_state(new ChatDoctorPageState(*m_model, this))
    , m_userColumn(new QVBoxLayout)
    , m_logout(new QPushButton(QStringLiteral("Logout"), this))
    , m_chosenName(new MaxLinesLabel(QString(), 1, this))
    , m_list(new ChatMessageList(this))
    , m_empty(plainLabel(QStringLiteral("No Chat List Avalible "), WidgetStyle::inter(18), kConsoleInk, this))
    , m_error(new Error(QString(), [this] { m_state->retryLoad(); }, this))
    , m_composer(new QWidget(this))
    , m_message(new GrowingTextField(&m_state->messageController, QStringLiteral("Write message"), 3, this))
    , m_send(getPrimaryButtonShowLoader(this, QStringLiteral("Send"), [this] { m_state->onclickaddComment(); },
                                        false))
{
    setObjectName(QStringLiteral("ChatDoctorPage"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    // Left: the users, then "Logout"; the column scrolls as a whole.
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("doctorUserColumn"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 20, 0, 20);
    leftLayout->setSpacing(0);
    QLabel *heading = plainLabel(QStringLiteral("Patients"), WidgetStyle::inter(20, QFont::Bold), kConsoleInk, left);
    heading->setObjectName(QStringLiteral("doctorUsersHeading"));
    auto *headingLayout = new QHBoxLayout;
    headingLayout->setContentsMargins(20, 0, 12, 14);
    headingLayout->addWidget(heading);
    leftLayout->addLayout(headingLayout);
    leftLayout->addWidget(line(left, Qt::Horizontal));
    m_userColumn->setContentsMargins(0, 0, 0, 0);
    m_userColumn->setSpacing(0);
    leftLayout->addLayout(m_userColumn);
    leftLayout->addSpacing(24);
    leftLayout->addWidget(line(left, Qt::Horizontal));
    m_logout->setParent(left);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_logout->setFlat(true);
    m_logout->setCursor(Qt::PointingHandCursor);
    m_logout->setFont(WidgetStyle::inter(16, QFont::Bold));
    m_logout->setStyleSheet(QStringLiteral("QPushButton { color: #1F2A56; text-align: left; border: none;"
                                           " padding: 14px 20px; }"
                                           "QPushButton:hover { background: #F6F7FA; }"));
    connect(m_logout, &QPushButton::clicked, this, [this] { logout(); });
    // The keyboard goes to Logout only when the user takes it there.
    FocusReturn::keepOut(m_logout);
    leftLayout->addWidget(m_logout);
    leftLayout->addStretch();

    auto *leftScroll = new QScrollArea(this);
    leftScroll->setObjectName(QStringLiteral("doctorUserScroll"));
    AccessibleWidgets::setRole(leftScroll, QAccessible::Pane, QStringLiteral("Patients"));
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setWidgetResizable(true);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStyle::applyScrollBars(leftScroll);
    leftScroll->setWidget(left);

    // Right: the chosen conversation.
    // One line, cut with an ellipsis: a long name neither widens the
    // conversation nor squeezes the list of users.
    m_chosenName->setObjectName(QStringLiteral("doctorChosenName"));
    m_chosenName->setFont(WidgetStyle::inter(20, QFont::Bold));
    m_chosenName->setColour(kConsoleInk);
    m_chosenName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *nameBar = new QWidget(this);
    // At the top, as high as the name, also while nothing is shown under it.
    nameBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *nameLayout = new QHBoxLayout(nameBar);
    nameLayout->setContentsMargins(24, 20, 24, 14);
    nameLayout->addWidget(m_chosenName);
    m_empty->setObjectName(QStringLiteral("doctorEmptyChat"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_error->setObjectName(QStringLiteral("doctorChatError"));
    m_error->hide();
    m_message->setObjectName(QStringLiteral("doctorMessageField"));
    auto *field = new QWidget(m_composer);
    field->setObjectName(QStringLiteral("doctorMessageBox"));
    field->setAttribute(Qt::WA_StyledBackground);
    field->setStyleSheet(QStringLiteral("#doctorMessageBox { background: #F2F3F5; border-radius: 10px; }"));
    auto *fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(12, 8, 12, 8);
    fieldLayout->addWidget(m_message);
    m_send->setObjectName(QStringLiteral("doctorSendButton"));
    // The button's own box adds 12 below it.
    auto *composer = new QHBoxLayout(m_composer);
    composer->setContentsMargins(24, 10, 24, 8);
    composer->setSpacing(12);
    composer->addWidget(field, 1);
    composer->addWidget(m_send, 0, Qt::AlignBottom);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(nameBar);
    right->addWidget(line(this, Qt::Horizontal));
    right->addWidget(m_list, 1);
    right->addWidget(m_empty, 1);
    right->addWidget(m_error, 1);
    right->addWidget(m_composer);
    right->addStretch(0);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftScroll, 1);
    layout->addWidget(line(this, Qt::Vertical));
    layout->addLayout(right, 3);

    // Rows are made from the state only when they come into view.
    m_list->setSource([state = m_state](int index) { return state->viewAt(index); });
    connect(m_state, &ChatDoctorPageState::changed, this, &ChatDoctorPage::redraw);
    connect(m_state, &ChatDoctorPageState::busyChanged, this,
            [this] { m_send->setLoading(m_state->isSending()); });
    connect(m_state, &ChatDoctorPageState::messagesReset, this, [this] {
        m_list->resetMessages(int(m_state->chat().size()));
        m_list->scrollToNewest();
        redraw();
    });
    connect(m_state, &ChatDoctorPageState::messagesAdded, this, [this](int count) {
        m_list->addNewest(count);
        m_list->scrollToNewest();
        redraw();
    });
    connect(m_state, &ChatDoctorPageState::alertRequested, this, [this](const QString &message) {
        showAlertDialog(this, message, [] { Navigator::popRoot(QStringLiteral("dialog")); });
    });

    redraw();
    m_state->getData();
}

ChatDoctorPage::~ChatDoctorPage() = default;

void ChatDoctorPage::rebuildUsers()
{
    for (QAbstractButton *row : std::as_const(m_rows)) {
        m_userColumn->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    const auto &users = m_state->users();
    for (int i = 0; i < int(users.size()); ++i) {
        auto *row = new UserRow(ChatDoctorPageState::nameOf(users[size_t(i)]), m_userColumn->parentWidget());
        row->setObjectName(QStringLiteral("doctorUserRow"));
        connect(row, &QAbstractButton::clicked, this, [this, i] { m_state->chooseUser(i); });
        m_userColumn->addWidget(row);
        m_rows.append(row);
    }
    // Rows made now would join the end of the Tab order: the patients come
    // first, as drawn, then the conversation, and Logout last.
    QList<QWidget *> order(m_rows.cbegin(), m_rows.cend());
    order << m_list << m_error << m_composer << m_logout;
    chainTabOrderWithin(this, order);
}

void ChatDoctorPage::redraw()
{
    if (int(m_rows.size()) != int(m_state->users().size()))
        rebuildUsers();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        static_cast<UserRow *>(m_rows[i])->setName(ChatDoctorPageState::nameOf(m_state->users()[size_t(i)]));
        m_rows[i]->setChecked(i == m_state->chosenIndex());
    }
    const int chosen = m_state->chosenIndex();
    m_chosenName->setText(chosen >= 0 ? ChatDoctorPageState::nameOf(m_state->users()[size_t(chosen)]) : QString());
    // A load that failed says so, with its retry: never that there is none.
    const bool failed = m_error->showFailure(m_state->loadFailure());
    const bool hasChat = !m_state->chat().empty() && !failed;
    m_list->setVisible(hasChat);
    m_composer->setVisible(hasChat);
    // While a conversation loads the area stays blank rather than saying
    // that there is none.
    m_empty->setVisible(!hasChat && !failed && !m_state->isLoadingChat());
}

QCoro::Task<> ChatDoctorPage::logout()
{
    if (m_loggingOut)
        co_return;
    m_loggingOut = true;
    AliveGuard alive(this);
    const bool cleared = co_await m_state->logout();
    if (!alive)
        co_return;
    m_loggingOut = false;
    if (!cleared)
        co_return;
    if (Navigator *navigator = Navigator::root())
        navigator->replaceAll(new LoginPage);
}
