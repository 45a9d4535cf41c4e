#pragma once

// The panel of the feedback dialog and of the "Tell me more" dialog, drawn
// from the advisory flow's state: the waiting dots while the text is awaited,
// then the assistant's text (selectable, at most 19 lines high, scrolling
// beyond) and, in the feedback dialog when the flow offers it, the button
// "Tell me more"; a short message when the request failed. Every redraw is a
// build of the dialog: it calls the flow's build callback, which starts the
// request once per opening.

#include "pages/readingdesktop/advisory/AdvisoryFlow.h"

#include <QWidget>

class ElevatedButton;
class QLabel;
class QStackedLayout;
class QTextEdit;
class WaitingDotsAnimation;

class AdvisoryTextPanel : public QWidget
{
    Q_OBJECT
public:
    // `kind` is AdvisoryFlow::Dialog::Feedback or ::TellMeMore.
    AdvisoryTextPanel(AdvisoryFlow &flow, AdvisoryFlow::Dialog kind, QWidget *parent = nullptr);

    static constexpr int maxTextLines = 19;
    // The text's line height, in percent of the font's line spacing.
    static constexpr int lineHeightPercent = 135;

    // What the panel shows now.
    enum class Content { Nothing, Waiting, Text, Error };
    Content content() const { return m_content; }
    QTextEdit *textView() const { return m_text; }
    ElevatedButton *tellMeMoreButton() const { return m_tellMeMore; }
    WaitingDotsAnimation *waitingDots() const { return m_dots; }
    QLabel *errorLabel() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fitText();

    QPointer<AdvisoryFlow> m_flow;
    AdvisoryFlow::Dialog m_kind;
    Content m_content = Content::Nothing;
    QStackedLayout *m_pages;
    QWidget *m_empty;
    QWidget *m_waitingPage;
    QWidget *m_textPage;
    QWidget *m_errorPage;
    WaitingDotsAnimation *m_dots;
    QTextEdit *m_text;
    ElevatedButton *m_tellMeMore;
    QLabel *m_error;
};
