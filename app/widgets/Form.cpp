/*
 * Gathers the FormField widgets found anywhere below the form that are visible to it, and runs
 * validate, save or reset on each; all three go through fields(), so every action skips hidden
 * fields.
 */
#include "widgets/Form.h"

#include "widgets/FormField.h"

Form::Form(QWidget *parent)
    : QWidget(parent)
{
}

QList<FormField *> Form::fields() const
{
    QList<FormField *> list;
    for (FormField *field : findChildren<FormField *>()) {
        if (field->isVisibleTo(this))
            list.append(field);
    }
    return list;
}

bool Form::validate()
{
    bool valid = true;
    // The field's validate() comes before the && so it runs on every field and each one shows its
    // message; with the operands swapped, the first failure would skip the fields after it.
    for (FormField *field : fields())
        valid = field->validate() && valid;
    return valid;
}

void Form::save()
{
    for (FormField *field : fields())
        field->save();
}

void Form::reset()
{
    for (FormField *field : fields())
        field->reset();
}
