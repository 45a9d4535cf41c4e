#pragma once

// A text field of several lines that grows with its text, from one line up to
// a most number of lines, and scrolls beyond that. Its text lives in a
// TextEditingController that the caller owns and follows it both ways. Enter
// starts a new line. Drawn without a frame of its own: the caller puts it on
// whatever background it wants.

#include <QPlainTextEdit>
#include <QPointer>

#include "widgets/TextEditingController.h"

class GrowingTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    GrowingTextField(TextEditingController *controller, const QString &hintText, int maxLines,
                     QWidget *parent = nullptr);

    TextEditingController *controller() const { return m_controller; }
    int maxLines() const { return m_maxLines; }
    // The number of lines shown now (at least one, at most maxLines).
    int visibleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The lines of the whole text as wrapped at the present width.
    int wrappedLines() const;
    void editorChanged();
    void controllerChanged();
    void fitHeight();

    QPointer<TextEditingController> m_controller;
    int m_maxLines;
    bool m_syncing = false;
};
