/*
 * Builds the health-profile edit form and keeps it in step with ProfilePageState. The constructor
 * lays out the fixed rows once (name, grade slot with info mark, summary, symptom grid with Other
 * field, treatments slot, phone, picture, save) and wires the controls to the state. redraw, run
 * at the end of construction and whenever the page asks, reads the state back into the form. The
 * grade drop-down and the treatments are rebuilt into their slot layouts rather than updated, and
 * the old widgets are deleted later; the symptom boxes are only re-ticked. Each redraw then chains
 * Tab through a fixed list of parts, so rebuilt widgets keep their place in form order.
 */
#include "pages/communitydesktop/profile/ProfileEditView.h"

#include "global/ProfileLog.h"
#include "pages/communitydesktop/profile/GradeDropdown.h"
#include "pages/communitydesktop/profile/ProfileCatalogue.h"
#include "pages/communitydesktop/profile/ProfilePageState.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/AlertDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/CountryPickerDialog.h"
#include "widgets/CustomDropdown.h"
#include "widgets/DropdownOverlay.h"
#include "widgets/ElevatedButton.h"
#include "widgets/FilteringTextInputFormatter.h"
#include "widgets/FormRow.h"
#include "widgets/GlyphIcon.h"
#include "widgets/LengthLimitingTextInputFormatter.h"
#include "widgets/NoLeadingSpaceFormatter.h"
#include "widgets/PageScrollArea.h"
#include "widgets/PhoneNumberField.h"
#include "widgets/PlainLabel.h"
#include "widgets/PrimaryButton.h"
#include "widgets/ProfileAvatar.h"
#include "widgets/SearchHeader.h"
#include "widgets/StyledLabel.h"
#include "widgets/TabOrder.h"
#include "widgets/TapArea.h"
#include "widgets/TickBox.h"
#include "widgets/WidgetStyle.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Shared by the form rows: the width of the label column, and the width of the wide fields and of
// the medication tree.
constexpr int kProfileEditLabelWidth = 170;
constexpr int kProfileEditFieldWidth = 520;

// The information mark whose text shows above it while the pointer rests on
// it or the keyboard is on it (below it when the screen has no room above),
// always on the screen.
class GradeInfoMark : public QLabel
{
public:
    explicit GradeInfoMark(QString tip)
        : m_tip(std::move(tip))
    {
        setPixmap(GlyphIcon::pixmap(Glyph::Info, 24, WidgetStyle::primary(), 2.0));
        setFixedSize(28, 28);
        setAlignment(Qt::AlignCenter);
        // Tab focus only, so the keyboard reaches the mark while a click does not give it focus;
        // the description gives screen readers the whole tip.
        setFocusPolicy(Qt::TabFocus);
        AccessibleWidgets::setRole(this, QAccessible::PushButton, QStringLiteral("About grades"));
        setAccessibleDescription(m_tip);
    }
    // The popup is a top-level window with no parent, so the mark deletes it itself.
    ~GradeInfoMark() override { delete m_popup; }

protected:
    bool event(QEvent *event) override
    {
        // Leave hides the tip only when the mark lacks focus, so a tip opened by the keyboard
        // stays when the pointer passes over and out; FocusOut and Hide always hide it.
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
            showTip();
        else if ((event->type() == QEvent::Leave && !hasFocus()) || event->type() == QEvent::FocusOut
                 || event->type() == QEvent::Hide)
            hideTip();
        else if (event->type() == QEvent::ToolTip)
            return true; // the tip shows on entering already
        return QLabel::event(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        // Drawn over the label when the style asks for it, with a radius of half the height, so
        // the mark is round on the 28-pixel square.
        if (AppStyle::showsFocusMark(this)) {
            QPainter painter(this);
            AppStyle::paintFocusMark(painter, QRectF(rect()), height() / 2.0);
        }
    }

private:
    void showTip()
    {
        // Built on the first show and reused afterwards.
        if (!m_popup) {
            m_popup = new PlainLabel(m_tip, nullptr);
            // The tool-tip flag makes the label its own frameless top-level window.
            m_popup->setWindowFlags(Qt::ToolTip);
            m_popup->setObjectName(QStringLiteral("gradeTip"));
            m_popup->setWordWrap(true);
            m_popup->setFixedWidth(420);
            m_popup->setFont(WidgetStyle::inter(13));
            m_popup->setStyleSheet(QStringLiteral(
                "QLabel { background: #2E3352; color: white; padding: 10px; border-radius: 6px; }"));
        }
        // Sized first, because with word wrap at a fixed 420 width the height is known only once
        // the text is laid out, and tipPosition needs that size.
        m_popup->adjustSize();
        // Global coordinates, as the popup is a top-level window.
        const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
        const QScreen *screen = this->screen();
        // With no screen, an empty rectangle is passed and tipPosition leaves the position
        // unclamped.
        m_popup->move(ProfileEditView::tipPosition(anchor, m_popup->size(),
                                                   screen ? screen->availableGeometry() : QRect()));
        m_popup->show();
    }
    void hideTip()
    {
        if (m_popup)
            m_popup->hide();
    }

    QString m_tip;
    QLabel *m_popup = nullptr;
};

// A category row of the medication tree: its title with an arrow; a tap
// opens or closes it.
TapArea *categoryRow(const QString &title, bool open, std::function<void()> onTap)
{
    auto *row = new TapArea(std::move(onTap));
    row->setObjectName(QStringLiteral("categoryRow"));
    row->setAccessibleName(title);
    // The row reports open as its toggled state, so assistive tools can tell whether the category
    // is open.
    AccessibleWidgets::setToggled(row, open, true);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(styledLabel(title, 15, QFont::DemiBold, QColor::fromRgba(0xFF2E3352)));
    layout->addStretch(1);
    auto *arrow = new QLabel;
    QPixmap pixmap = GlyphIcon::pixmap(Glyph::ExpandMore, 22, WidgetStyle::primary(), 2.0);
    // The same arrow glyph, turned 180 degrees, marks an open category.
    if (open)
        pixmap = pixmap.transformed(QTransform().rotate(180));
    arrow->setPixmap(pixmap);
    layout->addWidget(arrow);
    return row;
}

void dropLater(QWidget *widget)
{
    if (!widget)
        return;
    // Hidden and unparented at once, so it leaves the screen and its layout now; the delete waits
    // for the event loop, so a widget whose own handler led here is not destroyed under it.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

QPoint ProfileEditView::tipPosition(const QRect &anchor, QSize tip, const QRect &screen)
{
    constexpr int gap = 6;
    // Centred above the anchor with a 6-pixel gap: an anchor at x 100, width 28, top 150, height
    // 28 with a 420 by 200 tip gives x -96 and y -56.
    QPoint at(anchor.x() + anchor.width() / 2 - tip.width() / 2, anchor.top() - gap - tip.height());
    if (screen.isEmpty())
        return at;
    // When the tip runs off the top it moves below: here bottom() is 177, so y becomes 184.
    if (at.y() < screen.top())
        at.setY(anchor.bottom() + 1 + gap);
    // Taller than the room on either side: as much of it as fits.
    at.setY(qMax(screen.top(), qMin(at.y(), screen.bottom() + 1 - tip.height())));
    // Clamped into the screen's width: on a 1920-wide screen, x -96 becomes 0, and y 184 stays
    // because it is under 1080 - 200.
    at.setX(qMax(screen.left(), qMin(at.x(), screen.right() + 1 - tip.width())));
    return at;
}

QString ProfileEditView::gradeTooltip()
{
    return QStringLiteral(
        "The Severity of Airflow Obstruction in COPD can be classified in 4 Grades based on spirometry "
        "results:\n\nGrade 1: Mild, FEV1 \u2265 80% predicted\n\nGrade 2: Moderate,  80% \u2265 FEV1 \u2265 50% "
        "predicted\n\nGrade 3: Severe,  50% > FEV1 \u2265 30% predicted\n\nGrade 4:  Very Severe,  FEV1 < 30% "
        "predicted\n\nThere are however more factors that determine the severity of COPD, such as the frequency "
        "of exacerbations, severity of symptoms etc.");
}

ProfileEditView::ProfileEditView(ProfilePageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    m_header = new SearchHeader(QStringLiteral("My Health Profile"), nullptr);
    m_header->setOnBack([state] { state->backFromEdit(); });

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 6, 24, 24);
    column->setSpacing(16);

    // Default options, shared by the one-line Name and Other fields.
    TextFormFieldOptions one;
    m_name = textFormField(&state->nameController, QStringLiteral("Name"), {}, KeyboardType::Name,
                           TextInputAction::Next, {}, one);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setFixedWidth(kProfileEditFieldWidth);
    column->addWidget(formRow(QStringLiteral("Name"), m_name, kProfileEditLabelWidth));

    auto *gradeBox = new QWidget;
    // The grade box holds an empty slot, which rebuildGrade fills with the drop-down, and the info
    // mark beside it.
    auto *gradeLayout = new QHBoxLayout(gradeBox);
    gradeLayout->setContentsMargins(0, 0, 0, 0);
    gradeLayout->setSpacing(12);
    auto *gradeSlotBox = new QWidget;
    m_gradeSlot = new QVBoxLayout(gradeSlotBox);
    m_gradeSlot->setContentsMargins(0, 0, 0, 0);
    gradeLayout->addWidget(gradeSlotBox);
    m_info = new GradeInfoMark(gradeTooltip());
    m_info->setObjectName(QStringLiteral("gradeInfo"));
    gradeLayout->addWidget(m_info, 0, Qt::AlignVCenter);
    gradeLayout->addStretch(1);
    column->addWidget(formRow(QStringLiteral("Grade"), gradeBox, kProfileEditLabelWidth));

    TextFormFieldOptions three;
    three.maxLines = 3;
    m_summary = textFormField(&state->summaryController, QStringLiteral("Summary"), {}, KeyboardType::Multiline,
                              TextInputAction::Newline, {}, three);
    m_summary->setObjectName(QStringLiteral("summaryField"));
    m_summary->setFixedWidth(kProfileEditFieldWidth);
    column->addWidget(formRow(QStringLiteral("Summary"), m_summary, kProfileEditLabelWidth));

    auto *symptoms = new QWidget;
    auto *symptomsLayout = new QVBoxLayout(symptoms);
    symptomsLayout->setContentsMargins(0, 0, 0, 0);
    symptomsLayout->setSpacing(10);
    m_symptomGrid = new QWidget;
    auto *grid = new QGridLayout(m_symptomGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    const QStringList &catalogue = ProfileCatalogue::symptoms();
    for (int i = 0; i < catalogue.size(); ++i) {
        // The box's own bool is ignored: the state toggles the symptom, and rebuildSymptoms writes
        // the resulting tick back to every box.
        auto *box = new TickBox(catalogue.at(i), false, [state, i](bool) { state->toggleSymptom(i); });
        box->setObjectName(QStringLiteral("symptom_%1").arg(i));
        box->setFixedWidth(200);
        // Three to a row, so symptom 8 sits at row 2, column 2.
        grid->addWidget(box, i / 3, i % 3);
        m_symptomBoxes.append(box);
    }
    symptomsLayout->addWidget(m_symptomGrid);
    // "|:", "(" and ")" would break the stored text apart on the next load.
    const TextInputFormatters otherFormatters{
        std::make_shared<LengthLimitingTextInputFormatter>(30), std::make_shared<NoLeadingSpaceFormatter>(),
        FilteringTextInputFormatter::deny(QRegularExpression(QStringLiteral("[()]|(?<=\\|):")))};
    // The formatters cap the Other text at 30 characters, refuse a leading space, and deny either
    // bracket or a colon straight after a "|"; a "|" on its own stays allowed.
    m_other = textFormField(&state->otherSymptomController, QStringLiteral("Other"), otherFormatters,
                            KeyboardType::Text, TextInputAction::Done, {}, one);
    m_other->setObjectName(QStringLiteral("otherField"));
    m_other->setFixedWidth(300);
    symptomsLayout->addWidget(m_other);
    column->addWidget(formRow(QStringLiteral("Symptoms"), symptoms, kProfileEditLabelWidth));

    auto *treatments = new QWidget;
    // An empty slot that rebuildTreatments refills on each redraw.
    m_treatmentsSlot = new QVBoxLayout(treatments);
    m_treatmentsSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(formRow(QStringLiteral("Treatments"), treatments, kProfileEditLabelWidth));

    // The field starts from the state's number; edits go back through phoneChanged, while the
    // saved-number callback only logs.
    m_phone = new PhoneNumberField(&state->phoneController, state->number());
    m_phone->setObjectName(QStringLiteral("phoneField"));
    m_phone->setFixedWidth(320);
    m_phone->setOnSavedNumber(
        [](const PhoneNumber &number) { qCDebug(lcProfileData).noquote() << "On Saved: " + number.toString(); });
    connect(m_phone, &PhoneNumberField::inputChanged, this,
            [state](const PhoneNumber &number) { state->phoneChanged(number); });
    column->addWidget(formRow(QStringLiteral("Phone Number"), m_phone, kProfileEditLabelWidth));

    auto *pictureBox = new QWidget;
    auto *pictureLayout = new QHBoxLayout(pictureBox);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(24);
    m_picture = new ProfileAvatar(110);
    m_picture->setObjectName(QStringLiteral("editPicture"));
    m_photo = new ElevatedButton(QStringLiteral("Photo"), [this] { m_state->pickFiles(this); });
    m_photo->setObjectName(QStringLiteral("photoButton"));
    m_photo->setBackground(WidgetStyle::primary());
    m_photo->setPadding(QMargins(20, 10, 20, 10));
    pictureLayout->addWidget(m_picture);
    pictureLayout->addWidget(m_photo, 0, Qt::AlignVCenter);
    pictureLayout->addStretch(1);
    column->addWidget(formRow(QString(), pictureBox, kProfileEditLabelWidth));

    // Save calls the state's onLoginButtonClick; redraw sets its loader from the state's loading
    // flag.
    m_save = getPrimaryButtonShowLoader(this, QStringLiteral("Save"), [state] { state->onLoginButtonClick(); },
                                        false);
    m_save->setObjectName(QStringLiteral("saveButton"));
    column->addWidget(formRow(QString(), m_save, kProfileEditLabelWidth));
    column->addStretch(1);

    // Tab goes down the form as it shows, whatever was built again later.
    m_tabParts = {m_name, gradeSlotBox, m_info, m_summary, m_symptomGrid, m_other, treatments, m_phone, m_photo,
                  m_save};

    m_scroll = new PageScrollArea(form);
    AccessibleWidgets::setRole(m_scroll, QAccessible::Pane, QStringLiteral("Edit profile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_scroll, 1);
    // Runs last, after m_save, m_phone and the slots exist, because redraw uses all of them; it
    // builds the first grade drop-down and treatments.
    redraw();
}

void ProfileEditView::focusName()
{
    // Focus goes to the field's inner editor, which takes the typing.
    m_name->editor()->setFocus(Qt::OtherFocusReason);
}

CustomDropdown *ProfileEditView::gradeDropdown() const
{
    return m_grade;
}

QWidget *ProfileEditView::medicationTree() const
{
    return m_tree;
}

QList<TickBox *> ProfileEditView::symptomBoxes() const
{
    return m_symptomBoxes;
}

QList<TickBox *> ProfileEditView::treatmentBoxes() const
{
    QList<TickBox *> boxes;
    // Looked up by name in the current treatments widget, since the boxes are rebuilt on each
    // redraw.
    if (m_treatments) {
        for (int i = 0; i < ProfileCatalogue::treatmentTypes().size(); ++i)
            if (auto *box = m_treatments->findChild<TickBox *>(QStringLiteral("treatment_%1").arg(i)))
                boxes.append(box);
    }
    return boxes;
}

QList<TickBox *> ProfileEditView::drugBoxes() const
{
    // Only open categories have boxes, so this holds at most one category's drugs, and it is empty
    // while "Medications" is unticked.
    return m_tree ? m_tree->findChildren<TickBox *>() : QList<TickBox *>();
}

QList<QWidget *> ProfileEditView::categoryRows() const
{
    QList<QWidget *> rows;
    if (m_tree) {
        for (QWidget *child : m_tree->findChildren<QWidget *>(QStringLiteral("categoryRow")))
            rows.append(child);
    }
    return rows;
}

void ProfileEditView::redraw()
{
    m_save->setLoading(m_state->isLoading());
    // Grade, symptoms and treatments are brought in step before the Tab chain is rebuilt at the
    // end, since the rebuilt widgets must be in place to join it.
    rebuildGrade();
    rebuildSymptoms();
    rebuildTreatments();
    // The country is taken from the loaded number once only; the flag never resets, so later
    // redraws leave the user's choice of country alone.
    if (m_state->isLoaded() && !m_countrySynced) {
        m_countrySynced = true;
        m_phone->setCountryKeepingText(m_state->number().isoCode);
    }
    m_picture->showFormPicture(m_state->photoUrl(), m_state->pickedImage());
    chainTabOrder(m_tabParts);
}

void ProfileEditView::rebuildGrade()
{
    const QString hint = m_state->stagename();
    // The drop-down is kept unless none exists yet, or the stored stage name changed while no
    // grade has been chosen (selectedItem 0); once a grade is chosen, the drop-down is never
    // replaced.
    if (m_grade && (hint == m_gradeHint || m_state->selectedItem() != 0))
        return;
    m_gradeHint = hint;
    dropLater(m_grade);
    ProfilePageState *state = m_state;
    // The leading :: reaches the free function, which the member getter of the same name hides.
    m_grade = ::gradeDropdown(hint, [state](int value) { state->setSelectedItem(value); });
    m_grade->setObjectName(QStringLiteral("gradeDropdown"));
    m_grade->setAccessibleName(QStringLiteral("Grade"));
    m_gradeSlot->addWidget(m_grade);
}

void ProfileEditView::rebuildSymptoms()
{
    // Only the ticks change here; the boxes themselves stay from the constructor.
    for (int i = 0; i < m_symptomBoxes.size(); ++i)
        m_symptomBoxes[i]->setTicked(m_state->choices().isSymptomSelected(i));
    m_other->setVisible(m_state->choices().isSymptomSelected(ProfileCatalogue::otherSymptom));
}

void ProfileEditView::rebuildTreatments()
{
    // A box or row of the old treatments that has the keyboard hands it to
    // its place in the new ones (a tick of "Medications" builds them again).
    QWidget *focus = QApplication::focusWidget();
    qsizetype focusAt = -1;
    if (m_treatments && focus && m_treatments->isAncestorOf(focus)) {
        focusAt = tabStops(m_treatments).indexOf(focus);
        m_treatments->parentWidget()->setFocus(Qt::OtherFocusReason); // not on to the next stop
    }
    dropLater(m_treatments);
    ProfilePageState *state = m_state;
    const ProfileChoices &choices = state->choices();
    m_treatments = new QWidget;
    auto *column = new QVBoxLayout(m_treatments);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *types = new QHBoxLayout;
    types->setSpacing(16);
    const QStringList &names = ProfileCatalogue::treatmentTypes();
    for (int i = 0; i < names.size(); ++i) {
        auto *box = new TickBox(names.at(i), choices.isTreatmentTypeSelected(i),
                                [state, i](bool) { state->toggleTreatmentType(i); });
        box->setObjectName(QStringLiteral("treatment_%1").arg(i));
        box->setFixedWidth(200);
        types->addWidget(box);
    }
    types->addStretch(1);
    column->addLayout(types);

    // m_tree belonged to the old widget, so it is cleared before a new tree may be built.
    m_tree = nullptr;
    if (choices.isTreatmentTypeSelected(ProfileCatalogue::medications)) {
        m_tree = new QWidget;
        m_tree->setObjectName(QStringLiteral("medicationTree"));
        m_tree->setStyleSheet(QStringLiteral(
            "#medicationTree { background: white; border: 1px solid #E1E4F0; border-radius: 8px; }"));
        m_tree->setFixedWidth(kProfileEditFieldWidth);
        auto *tree = new QVBoxLayout(m_tree);
        tree->setContentsMargins(8, 6, 8, 6);
        tree->setSpacing(2);
        for (int c = 0; c < choices.medicationTree.size(); ++c) {
            const BasicTile &category = choices.medicationTree.at(c);
            // Only the category at expandedCategory is open; its row's tap closes it, and a tap on
            // any other row opens that one in its place.
            const bool open = choices.expandedCategory == c;
            tree->addWidget(categoryRow(category.title, open, [state, c, open] { state->setCategoryExpanded(c, !open); }));
            if (!open)
                continue;
            auto *drugs = new QGridLayout;
            drugs->setContentsMargins(18, 2, 6, 8);
            drugs->setHorizontalSpacing(12);
            drugs->setVerticalSpacing(4);
            for (int d = 0; d < category.tiles.size(); ++d) {
                auto *box = new TickBox(category.tiles.at(d).title, category.tiles.at(d).value,
                                        [state, c, d](bool ticked) { state->setDrugChosen(c, d, ticked); });
                // Named by drug id, for example "drug_303", so a box can be found by its drug
                // rather than by its position.
                box->setObjectName(QStringLiteral("drug_%1").arg(category.tiles.at(d).id));
                box->label()->setFont(WidgetStyle::inter(13));
                box->setFixedWidth(230);
                // Two to a row, so drug 5 sits at row 2, column 1.
                drugs->addWidget(box, d / 2, d % 2);
            }
            tree->addLayout(drugs);
        }
        column->addWidget(m_tree);
    }
    m_treatmentsSlot->addWidget(m_treatments);
    // The saved position is clamped to the new stops: if position 6 had focus and only 3 stops
    // remain, focus goes to position 2.
    if (focusAt >= 0) {
        const QList<QWidget *> stops = tabStops(m_treatments);
        if (!stops.isEmpty())
            stops.at(qMin(focusAt, stops.size() - 1))->setFocus(Qt::OtherFocusReason);
    }
}
