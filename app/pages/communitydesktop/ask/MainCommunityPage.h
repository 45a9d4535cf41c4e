#pragma once

// The "Ask" page: a framed disclaimer, the question field (with a microphone
// mark and the search icon at its end) and, below it, the waiting dots while
// the assistant is asked, then its answer in a box half as high as the
// window (selectable, at most 10 lines high, scrolling beyond) or the
// failure's text. The field stands lower while no answer shows. While a
// question is on its way the search icon looks busy, and neither it nor
// Enter asks again.

#include <QWidget>

class IconButton;
class MainCommunityPageState;
class QLabel;
class QLineEdit;
class ScrollingText;
class WaitingDotsAnimation;

class MainCommunityPage : public QWidget
{
    Q_OBJECT
public:
    explicit MainCommunityPage(QWidget *parent = nullptr);

    MainCommunityPageState *state() const { return m_state; }

    // The disclaimer's two paragraphs, separated by a line holding one space.
    static QString disclaimerText();
    static constexpr int maxAnswerLines = 10;

    enum class Below { Nothing, Waiting, Answer, Error };
    Below below() const { return m_below; }

    QLabel *disclaimer() const { return m_disclaimer; }
    QLineEdit *questionField() const { return m_question; }
    IconButton *searchIcon() const { return m_search; }
    QWidget *answerBox() const { return m_answerBox; }
    ScrollingText *answerText() const { return m_answerText; }
    WaitingDotsAnimation *waitingDots() const { return m_dots; }
    QLabel *errorLabel() const { return m_error; }
    // The space above the question field.
    int fieldOffset() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void updateAnswerBox();

    MainCommunityPageState *m_state;
    QLabel *m_disclaimer;
    QWidget *m_gap;
    QLineEdit *m_question;
    IconButton *m_search;
    WaitingDotsAnimation *m_dots;
    QWidget *m_answerBox;
    ScrollingText *m_answerText;
    QLabel *m_error;
    Below m_below = Below::Nothing;
    // The answer or error last told to screen readers.
    QString m_announced;
};
