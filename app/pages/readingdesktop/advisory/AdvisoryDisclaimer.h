#pragma once

// The disclaimer's panel: an info mark, the notice's title and its two
// paragraphs, and the buttons "Reject" and "Proceed", which hand the choice to
// the advisory flow. Only these buttons close it.

#include <QWidget>

class AdvisoryFlow;
class ElevatedButton;

class AdvisoryDisclaimer : public QWidget
{
    Q_OBJECT
public:
    explicit AdvisoryDisclaimer(AdvisoryFlow &flow, QWidget *parent = nullptr);

    static QString titleText();
    // The two paragraphs, an empty line between them.
    static QString bodyText();

    ElevatedButton *rejectButton() const { return m_reject; }
    ElevatedButton *proceedButton() const { return m_proceed; }

private:
    ElevatedButton *m_reject;
    ElevatedButton *m_proceed;
};
