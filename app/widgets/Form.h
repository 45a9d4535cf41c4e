#pragma once

// A container of form fields: validate() runs the validator of every field it
// holds (at any depth, hidden ones excepted) and shows their messages, save()
// runs their save callbacks. Lay the fields out inside it like in any widget.
//
//     auto *form = new Form(this);
//     auto *column = new QVBoxLayout(form);
//     column->addWidget(textFormField(...));
//     ...
//     if (form->validate()) { form->save(); viewModel->submit(); }

#include <QWidget>

class FormField;

class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    // The fields shown in this form, in the order of the widget tree.
    QList<FormField *> fields() const;
    // True when every field is valid; every field shows its message.
    bool validate();
    void save();
    // Clears every shown message.
    void reset();
};
