#pragma once

// The detail of a common issue over the dimmed window: at the top right the
// save mark (filled while the issue is in the saved list: a tap removes it
// from there; the outline mark saves it), then the title and the whole
// description, both selectable, the description scrolling after 24 lines. A
// tap anywhere but on the mark and the texts closes the dialog. The mark
// shows the state of the list the dialog was opened from.

#include "model/commonissue/Listcommonissues.h"
#include "widgets/OverlayDialog.h"

#include <functional>

class IconButton;
class QLabel;
class ScrollingText;

class CommonIssueDetailDialog : public OverlayDialog
{
    Q_OBJECT
public:
    CommonIssueDetailDialog(const Listcommonissues &item, std::function<void()> onSave,
                            std::function<void()> onUnsave, QWidget *parent = nullptr);

    static constexpr int maxDescriptionLines = 24;

    IconButton *saveMark() const { return m_mark; }
    QLabel *title() const { return m_title; }
    ScrollingText *description() const { return m_description; }
    bool showsSaved() const { return m_saved; }

private:
    IconButton *m_mark;
    QLabel *m_title;
    ScrollingText *m_description;
    bool m_saved;
};
