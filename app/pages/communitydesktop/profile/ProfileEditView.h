#pragma once

// The edit view of "My Health Profile": labels at the left, controls at the
// right: Name, Grade (with its information mark), Summary, Symptoms (nine
// boxes, three a row, and the Other field while "Other" is ticked),
// Treatments (two boxes and, while "Medications" is ticked, the medication
// tree with one open category at a time), Phone Number, the picture with
// "Photo", and "Save"; Tab goes through them in that order.

#include <QPointer>
#include <QWidget>

class CustomDropdown;
class ElevatedButton;
class PhoneNumberField;
class PageScrollArea;
class PrimaryButton;
class ProfilePageState;
class ProfileAvatar;
class QLabel;
class QVBoxLayout;
class SearchHeader;
class TextFormField;
class TickBox;

class ProfileEditView : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileEditView(ProfilePageState *state, QWidget *parent = nullptr);

    void redraw();
    // Puts the keyboard focus into the Name field.
    void focusName();

    static QString gradeTooltip();
    // Where a tool tip of `tip`'s size stands for a mark at `anchor` (global
    // coordinates): centred above it, below it when the screen has no room
    // above, and always inside `screen`.
    static QPoint tipPosition(const QRect &anchor, QSize tip, const QRect &screen);

    SearchHeader *header() const { return m_header; }
    PageScrollArea *scrollArea() const { return m_scroll; }
    TextFormField *nameField() const { return m_name; }
    TextFormField *summaryField() const { return m_summary; }
    TextFormField *otherField() const { return m_other; }
    CustomDropdown *gradeDropdown() const;
    QWidget *gradeInfo() const { return m_info; }
    PhoneNumberField *phoneField() const { return m_phone; }
    ProfileAvatar *picture() const { return m_picture; }
    ElevatedButton *photoButton() const { return m_photo; }
    PrimaryButton *saveButton() const { return m_save; }
    QList<TickBox *> symptomBoxes() const;
    QList<TickBox *> treatmentBoxes() const;
    // The medication tree while it shows (null otherwise).
    QWidget *medicationTree() const;
    // The drug boxes of the open category.
    QList<TickBox *> drugBoxes() const;
    // The category rows' headers, in tree order.
    QList<QWidget *> categoryRows() const;

private:
    void rebuildSymptoms();
    void rebuildTreatments();
    void rebuildGrade();

    ProfilePageState *m_state;
    SearchHeader *m_header;
    PageScrollArea *m_scroll;
    TextFormField *m_name;
    QVBoxLayout *m_gradeSlot;
    QPointer<CustomDropdown> m_grade;
    QString m_gradeHint;
    QWidget *m_info;
    TextFormField *m_summary;
    QWidget *m_symptomGrid;
    QList<TickBox *> m_symptomBoxes;
    TextFormField *m_other;
    QVBoxLayout *m_treatmentsSlot;
    QPointer<QWidget> m_treatments;
    QPointer<QWidget> m_tree;
    PhoneNumberField *m_phone;
    ProfileAvatar *m_picture;
    ElevatedButton *m_photo;
    PrimaryButton *m_save;
    bool m_countrySynced = false;
    QList<QWidget *> m_tabParts; // in the order that Tab goes
};
