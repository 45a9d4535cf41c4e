#pragma once

// The composer of a new post, in the feed (with the topic choice) or in a
// topic (posting into that topic): a prompt field that opens it, then the
// title, the text, the picked picture's preview and "Photo", "Cancel" and
// "Done". Titles take at most 50 characters and texts 4000 in both. Draws
// from the state on refresh(); the fields stay, so typing survives redraws.

#include <QPointer>
#include <QWidget>

class ExplorCommunityPageState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class GrowingTextField;

class PostComposer : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Feed, Topic };

    static constexpr int titleLimit = 50;
    static constexpr int contentLimit = 4000;
    static inline const QString feedPrompt = QStringLiteral("Start a conversation\u2026");
    static inline const QString topicHint = QStringLiteral("Choose Topic");

    PostComposer(ExplorCommunityPageState *state, Mode mode, QWidget *parent = nullptr);

    void refresh();

    Mode mode() const { return m_mode; }
    QLineEdit *prompt() const { return m_prompt; }
    QLineEdit *titleField() const { return m_title; }
    GrowingTextField *contentField() const { return m_content; }
    QComboBox *topicChoice() const { return m_topic; }
    QLabel *preview() const { return m_preview; }
    QPushButton *photoButton() const { return m_photo; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }
    bool isOpen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape closes the open composer, as "Cancel" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openComposer();
    void cancel();
    void refreshTopics();
    void refreshPreview();

    QPointer<ExplorCommunityPageState> m_state;
    Mode m_mode;
    QLineEdit *m_prompt;
    QWidget *m_box;
    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_title;
    QComboBox *m_topic = nullptr;
    GrowingTextField *m_content;
    QLabel *m_preview;
    QPushButton *m_photo;
    QPushButton *m_cancel;
    QPushButton *m_done;
    QString m_previewPath;
    QSizeF m_previewSize;
    QStringList m_topicNames;
};
