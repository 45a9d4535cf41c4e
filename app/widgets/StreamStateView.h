#pragma once

// Shows the latest value of a bloc's stream the way every list of the
// community pages does: nothing before the first value, Loading with the
// value's message, Error with its message and a retry, or the content built
// from a COMPLETED answer.

#include "networking/ApiResponse.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class StreamStateView : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { Nothing, Loading, Error, Content };

    explicit StreamStateView(QWidget *parent = nullptr);

    Shown shown() const { return m_shown; }
    // The widget shown (Loading, Error or the content); null for nothing.
    QWidget *current() const { return m_current; }

    void showNothing();
    void showLoading(const QString &message);
    void showError(const QString &message, std::function<void()> retry);
    // The view takes the content.
    void showContent(QWidget *content);

    template <typename T>
    void show(const ApiResponse<T> &value, const std::function<QWidget *(const T &)> &build,
              std::function<void()> retry)
    {
        switch (value.status()) {
        case Status::LOADING:
            showLoading(value.message());
            break;
        case Status::ERROR:
            showError(value.message(), std::move(retry));
            break;
        case Status::COMPLETED:
            showContent(build(value.data()));
            break;
        }
    }

private:
    void replace(QWidget *widget, Shown shown);

    QVBoxLayout *m_layout;
    QPointer<QWidget> m_current;
    Shown m_shown = Shown::Nothing;
};
