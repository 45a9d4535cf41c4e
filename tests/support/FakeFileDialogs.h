#pragma once

// File dialogs whose answers a test queues; every question is recorded.
// An unanswered question is answered like a cancel. A save answer gets the
// file type's extension as the real dialog gives it.

#include "platform/FileDialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

class FakeFileDialogs : public FileDialogs
{
public:
    struct Question
    {
        bool save = false;
        QString title;
        QString path; // the directory (open) or the suggested path (save)
        QString filter;
    };

    // Installs a fresh fake as the dialogs in use and returns it; the fake
    // lives until another set is installed.
    static FakeFileDialogs &install();

    // The next answer: a path, or none for a cancel.
    void answer(std::optional<QString> path) { m_answers.push_back(std::move(path)); }

    const QList<Question> &questions() const { return m_questions; }

    QCoro::Task<std::optional<QString>> openFile(QWidget *parent, QString title, QString directory,
                                                 QString filter) override;
    QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, QString title, QString suggestedPath,
                                                 QString filter) override;

private:
    std::optional<QString> next();

    std::deque<std::optional<QString>> m_answers;
    QList<Question> m_questions;
};
