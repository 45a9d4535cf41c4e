/*
 * Answers open and save dialogs from a queue that the test fills with answer(), oldest first, and
 * records each question before answering it. An empty queue gives std::nullopt, which callers read
 * as a cancel.
 */
#include "FakeFileDialogs.h"

// The returned reference stays valid after the move, because moving the unique_ptr hands over
// ownership without moving the object.
FakeFileDialogs &FakeFileDialogs::install()
{
    auto dialogs = std::make_unique<FakeFileDialogs>();
    FakeFileDialogs &fake = *dialogs;
    FileDialogs::setInstance(std::move(dialogs));
    return fake;
}

std::optional<QString> FakeFileDialogs::next()
{
    if (m_answers.empty())
        return std::nullopt;
    auto answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::openFile(QWidget *, QString title, QString directory,
                                                              QString filter)
{
    m_questions.append({false, title, directory, filter});
    co_return next();
}

QCoro::Task<std::optional<QString>> FakeFileDialogs::saveFile(QWidget *, QString title, QString suggestedPath,
                                                              QString filter)
{
    m_questions.append({true, title, suggestedPath, filter});
    // As the real dialog: the chosen name gets the type's extension.
    std::optional<QString> chosen = next();
    if (chosen)
        *chosen = withSuffix(*chosen, defaultSuffix(filter));
    co_return chosen;
}
