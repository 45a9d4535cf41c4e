/*
 * Keeps a QLineEdit and a TextEditingController in step in both directions. m_syncing stops an
 * update on one side from echoing back to the other.
 */
#include "widgets/BoundLineEdit.h"

#include "widgets/EmojiPresentation.h"
#include "widgets/TextEditingController.h"
#include "widgets/WidgetStyle.h"

BoundLineEdit::BoundLineEdit(TextEditingController *controller, const QString &hintText, QWidget *parent)
    : QLineEdit(parent)
    , m_controller(controller)
{
    setFont(WidgetStyle::fieldFont());
    setPlaceholderText(hintText);
    EmojiPresentation::showInColour(this);
    // Without a controller it is a plain field.
    if (!m_controller)
        return;
    // The text is set before the connections exist, so it is not sent back to the controller.
    setText(m_controller->text());
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing || !m_controller)
            return;
        m_syncing = true;
        // The selection collapses to the cursor.
        m_controller->setValue({text, cursorPosition(), cursorPosition()});
        m_syncing = false;
    });
    connect(m_controller, &TextEditingController::changed, this, [this] {
        // Equal text is skipped, so setText does not move the field's cursor to the end.
        if (m_syncing || !m_controller || m_controller->text() == text())
            return;
        m_syncing = true;
        setText(m_controller->text());
        m_syncing = false;
    });
}
