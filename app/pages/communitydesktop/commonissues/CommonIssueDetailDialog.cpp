/*
 * Builds the detail dialog's panel: a right-aligned save mark, the title and the scrolling
 * description. The mark's saved look and its action both come from m_saved, read once from the
 * item. The dialog never changes that flag itself: onSave or onUnsave go to the owner, which
 * decides what happens next.
 */
#include "pages/communitydesktop/commonissues/CommonIssueDetailDialog.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/IconButton.h"
#include "widgets/ScrollingText.h"
#include "widgets/StyledLabel.h"
#include "widgets/WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CommonIssueDetailDialog::CommonIssueDetailDialog(const Listcommonissues &item, std::function<void()> onSave,
                                                 std::function<void()> onUnsave, QWidget *parent)
    : OverlayDialog(new QWidget, QSize(760, 560), parent)
    , m_saved(item.isSelected.value_or(false))
{
    setObjectName(QStringLiteral("commonIssueDetail"));
    // These three settings close the dialog on a tap outside the panel, a tap on the panel itself,
    // or Escape.
    setCloseOnTapOutside(true);
    setCloseOnPanelTap(true);
    setCloseOnEscape(true);

    QWidget *panel = content();
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 20, 32, 28);
    column->setSpacing(12);
    m_mark = new IconButton(m_saved ? QStringLiteral(":/assets/images/savefilled.png")
                                    : QStringLiteral(":/assets/images/save.png"),
                            QSize(30, 30));
    m_mark->setObjectName(QStringLiteral("saveMark"));
    m_mark->setAccessibleName(QStringLiteral("Bookmark"));
    // Screen readers hear the mark as toggled on when the issue is saved.
    AccessibleWidgets::setToggled(m_mark, m_saved);
    // The callbacks are captured by value. m_saved is read at tap time, but nothing here changes
    // it, so every tap repeats the action chosen when the dialog opened.
    connect(m_mark, &IconButton::clicked, this, [this, onSave, onUnsave] {
        if (m_saved)
            onUnsave();
        else
            onSave();
    });
    auto *top = new QHBoxLayout;
    // The stretch pushes the mark to the right edge.
    top->addStretch(1);
    top->addWidget(m_mark);
    column->addLayout(top);

    m_title = styledLabel(item.commonissuestitle.value_or(QString()), 20, QFont::Bold,
                          QColor::fromRgba(0xFF2E3352), true);
    m_title->setObjectName(QStringLiteral("detailTitle"));
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_title);

    m_description = new ScrollingText(maxDescriptionLines);
    m_description->setObjectName(QStringLiteral("detailDescription"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    m_description->setFont(WidgetStyle::inter(15));
    m_description->setTextColour(QColor::fromRgba(0xFF2E3352));
    m_description->setText(item.commonissuesdescription.value_or(QString()));
    column->addWidget(m_description);
    // The closing stretch keeps the texts at the top when they are shorter than the panel.
    column->addStretch(1);
}
