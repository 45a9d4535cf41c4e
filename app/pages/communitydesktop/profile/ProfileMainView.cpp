/*
 * Builds the read-only profile screen from the page's user stream. The constructor puts a heading
 * row with the "Activities" and "Saved" links above a pull-to-refresh list whose body is a
 * stream-state view. showValue ends a running pull refresh and passes each stream value to that
 * view, together with build, which draws an answer, and a refetch of the user list. build turns
 * one ResponseGetUser into a card, asking the page state to decode the stored symptom and
 * treatment texts. The links and the edit area only call the state's open methods, and the page
 * reacts to the state's changed signal.
 */
#include "pages/communitydesktop/profile/ProfileMainView.h"

#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "pages/communitydesktop/profile/ProfileChoices.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "widgets/AssetImages.h"
#include "widgets/FlowLayout.h"
#include "widgets/PlainLabel.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/RefreshList.h"
#include "widgets/StreamStateView.h"
#include "widgets/StyledLabel.h"
#include "widgets/TapArea.h"
#include "widgets/TickBox.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Wraps styledLabel with a default dark text colour, given as ARGB, so callers pass only the size,
// weight and colour that differ.
QLabel *profileText(const QString &content, int size, int weight = QFont::Normal, QRgb color = 0xFF2E3352)
{
    return styledLabel(content, size, weight, QColor::fromRgba(color), true);
}

// An icon with a text beside it that acts as a link.
TapArea *iconLink(const QString &icon, const QString &label, std::function<void()> onTap)
{
    auto *link = new TapArea(std::move(onTap));
    auto *layout = new QHBoxLayout(link);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *picture = new QLabel;
    // The pixmap is scaled to 44 by 44, but the label is fixed at 22 by 22 with scaled contents,
    // so it is drawn at half the pixmap's size.
    picture->setPixmap(AssetImages::pixmap(icon).scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setFixedSize(22, 22);
    picture->setScaledContents(true);
    layout->addWidget(picture);
    layout->addWidget(styledLabel(label, 16, QFont::DemiBold));
    return link;
}

// Makes one ticked TickBox per item, in list order, inside a FlowLayout that wraps them onto new
// rows. The fixed width gives every box the same column width so the rows line up. An empty list
// gives an empty box.
QWidget *flowOf(const QStringList &items, int columnWidth)
{
    auto *box = new QWidget;
    auto *flow = new FlowLayout(box, 14, 6);
    for (const QString &item : items) {
        auto *tick = new TickBox(item, true);
        tick->setFixedWidth(columnWidth);
        flow->addWidget(tick);
    }
    return box;
}

} // namespace

ProfileMainView::ProfileMainView(ProfilePageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_list(new RefreshList)
    , m_content(new StreamStateView)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(18);
    auto *header = new QHBoxLayout;
    header->addWidget(profileText(QStringLiteral("My Health Profile"), 24, QFont::Bold, 0xFF1F2A56));
    header->addStretch(1);
    // Both links capture only the state pointer and call its open methods; the page switches views
    // when the state emits changed.
    m_activities = iconLink(QStringLiteral(":/assets/images/activities.png"), QStringLiteral("Activities"),
                            [state] { state->openActivities(); });
    m_activities->setObjectName(QStringLiteral("activitiesLink"));
    m_saved = iconLink(QStringLiteral(":/assets/images/save.png"), QStringLiteral("Saved"),
                       [state] { state->openSaved(); });
    m_saved->setObjectName(QStringLiteral("savedLink"));
    header->addWidget(m_activities);
    header->addSpacing(24);
    header->addWidget(m_saved);
    layout->addLayout(header);

    m_list->setObjectName(QStringLiteral("profileList"));
    m_list->setAccessibleName(QStringLiteral("Profile"));
    m_list->setBody(m_content);
    // A pull asks the current user bloc to fetch again; its answer comes back through the stream
    // that the page forwards to showValue.
    m_list->setOnRefresh([this] { m_state->userBloc().fetchgetUserList(); });
    layout->addWidget(m_list, 1);
}

QString ProfileMainView::roleLine(const Userprofile &profile)
{
    // Only the exact user name "UlvoCarer" gets "AI assistant". Any other profile, including one
    // without a user name, gets "Patient - " followed by the isolated stage text, which is empty
    // when the profile has no stage.
    if (profile.username == QStringLiteral("UlvoCarer"))
        return QStringLiteral("AI assistant");
    return QStringLiteral("Patient - ") + isolatedText(profile.stage_name.value_or(QString()));
}

void ProfileMainView::showValue(const UserBloc::Value &value)
{
    // Any value that is not LOADING ends a running pull refresh. A LOADING value during a pull is
    // dropped, so the old content stays under the spinner. A LOADING value without a pull goes on
    // to the stream-state view.
    if (value.status() != Status::LOADING)
        m_list->endRefresh();
    else if (m_list->isRefreshing())
        return; // the spinner at the top shows the wait
    m_content->show<ResponseGetUser>(
        value, [this](const ResponseGetUser &answer) { return build(answer); },
        [this] { m_state->userBloc().fetchgetUserList(); });
}

QWidget *ProfileMainView::build(const ResponseGetUser &answer)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("profileCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(4, 4, 24, 24);
    column->setSpacing(10);
    // An answer without a profile gives an empty card, so the list body stays blank rather than
    // failing.
    if (!answer.userprofile) {
        column->addStretch(1);
        return card;
    }
    const Userprofile &profile = *answer.userprofile;

    auto *top = new QHBoxLayout;
    top->setSpacing(24);
    // "Edit profile" stands above the picture's top right, clear of its edge.
    auto *pictureBox = new QWidget;
    pictureBox->setObjectName(QStringLiteral("pictureBox"));
    // The edit lambda captures the state pointer itself, not the view.
    ProfilePageState *state = m_state;
    auto *edit = new TapArea([state] { state->openEditView(); }, pictureBox);
    edit->setObjectName(QStringLiteral("editProfileLink"));
    auto *editLayout = new QHBoxLayout(edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(styledLabel(QStringLiteral("Edit profile"), 13, QFont::DemiBold));
    // The edit link is sized first because its height places the picture and its width sizes the
    // box.
    edit->adjustSize();
    constexpr int diameter = 120;
    auto *picture = new ProfileAvatar(diameter, pictureBox);
    picture->setObjectName(QStringLiteral("profilePicture"));
    picture->move(0, edit->height() + 4);
    picture->setPhoto(profile.photo_url);
    // Example: for an edit link of 90 by 18, the picture sits at (0, 22). With a 120-high picture,
    // the box is 120 + 45 = 165 wide and 142 high, and the link moves to x = 75. The link
    // therefore overhangs the picture's right edge by half its width.
    pictureBox->setFixedSize(diameter + edit->width() / 2, picture->geometry().bottom() + 1);
    edit->move(pictureBox->width() - edit->width(), 0);
    top->addWidget(pictureBox, 0, Qt::AlignTop);

    auto *identity = new QVBoxLayout;
    identity->setSpacing(4);
    if (profile.name)
        identity->addWidget(profileText(*profile.name, 22, QFont::Bold));
    if (profile.username)
        identity->addWidget(profileText(QLatin1Char('(') + isolatedText(*profile.username) + QLatin1Char(')'), 14,
                                 QFont::Normal, 0xFF6B7194));
    auto *role = profileText(roleLine(profile), 15, QFont::DemiBold, 0xFF444C85);
    role->setObjectName(QStringLiteral("roleLine"));
    identity->addWidget(role);
    auto *reactions = new QHBoxLayout;
    reactions->setSpacing(6);
    // Each reaction adds an icon, the count joined to its label and a gap. A missing total counts
    // as 0, so a total_hug of 3 gives "3 Hug received" and none gives "0 Hug received".
    auto addReaction = [&](const QString &icon, qint64 count, const QString &label, const char *name) {
        auto *picture = new QLabel;
        picture->setPixmap(AssetImages::pixmap(icon).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        reactions->addWidget(picture);
        auto *line = profileText(QString::number(count) + label, 14);
        line->setObjectName(QLatin1String(name));
        reactions->addWidget(line);
        reactions->addSpacing(18);
    };
    addReaction(QStringLiteral(":/assets/images/hug.png"), profile.total_hug.value_or(0),
                QStringLiteral(" Hug received"), "hugLine");
    addReaction(QStringLiteral(":/assets/images/helpful.png"), profile.total_helpful.value_or(0),
                QStringLiteral(" Helpful received"), "helpfulLine");
    reactions->addStretch(1);
    identity->addSpacing(6);
    identity->addLayout(reactions);
    identity->addStretch(1);
    top->addLayout(identity, 1);
    column->addLayout(top);

    auto heading = [&](const QString &title) {
        column->addSpacing(8);
        column->addWidget(profileText(title, 18, QFont::Bold, 0xFF444C85));
    };
    heading(QStringLiteral("Summary"));
    auto *summary = profileText(profile.summary.value_or(QString()), 15);
    summary->setObjectName(QStringLiteral("summaryText"));
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(summary);

    heading(QStringLiteral("Symptoms"));
    // A missing or empty symptoms text keeps the heading but adds no list.
    const QString symptoms = profile.types_of_symptoms.value_or(QString());
    if (!symptoms.isEmpty()) {
        // getListSysmpots also rewrites the state's own choices and the Other field of the edit
        // form while it decodes.
        QWidget *list = flowOf(m_state->getListSysmpots(symptoms), 200);
        list->setObjectName(QStringLiteral("symptomList"));
        column->addWidget(list);
    }

    heading(QStringLiteral("Treatments"));
    const QString treatments = profile.types_of_treatments.value_or(QString());
    if (!treatments.isEmpty()) {
        // This call updates the state's own choices, and its result is not used. The boxes drawn
        // below come from the separate local ProfileChoices.
        m_state->getLisTtretment(treatments);
        // What the stored text holds, ticked in the order it names them.
        ProfileChoices shown;
        shown.decodeTreatmentsForView(treatments);
        QStringList types;
        for (int index : shown.selectedTreatmentTypes)
            types << ProfileCatalogue::treatmentTypes().at(index);
        QWidget *typeList = flowOf(types, 200);
        typeList->setObjectName(QStringLiteral("treatmentTypeList"));
        column->addWidget(typeList);
        // Categories are drawn in the order of shownCategories. For each id, every tree category
        // with that id and a set value adds its title and a flow of only its ticked drugs. A
        // ticked category without ticked drugs shows its title over an empty list.
        if (shown.isTreatmentTypeSelected(ProfileCatalogue::medications)) {
            for (int id : shown.shownCategories) {
                for (const BasicTile &category : shown.medicationTree) {
                    if (category.id != id || !category.value)
                        continue;
                    auto *title = profileText(category.title, 15, QFont::DemiBold);
                    title->setObjectName(QStringLiteral("categoryTitle"));
                    column->addWidget(title);
                    QStringList drugs;
                    for (const BasicTile &drug : category.tiles)
                        if (drug.value)
                            drugs << drug.title;
                    QWidget *drugList = flowOf(drugs, 170);
                    drugList->setObjectName(QStringLiteral("drugList"));
                    column->addWidget(drugList);
                }
            }
        }
    }
    // The stretch holds the sections at the top of the card when they are shorter than the list.
    column->addStretch(1);
    return card;
}
