#pragma once

// A one-line text field whose text lives in a TextEditingController that the
// caller owns, following it both ways. textEdited reports the user's own
// edits only (not texts set through the controller).

#include <QLineEdit>
#include <QPointer>

#include "widgets/TextEditingController.h"

class BoundLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    BoundLineEdit(TextEditingController *controller, const QString &hintText, QWidget *parent = nullptr);

    TextEditingController *controller() const { return m_controller; }

private:
    QPointer<TextEditingController> m_controller;
    bool m_syncing = false;
};
