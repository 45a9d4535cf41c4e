/*
 * Holds exactly one of three forms of a bloc's state; each factory fills only the optional its
 * form carries, and the accessors test that optional itself, not the status.
 */
#pragma once

#include "networking/Status.h"

#include <QString>

#include <cassert>
#include <optional>
#include <stdexcept>

// What every bloc publishes: loading (a message), completed (the data) or
// error (the failure's text). Reading the field a form does not carry throws.
template <typename T>
class ApiResponse
{
public:
    // Loading and error both carry only a message, so a reader tells them apart by status(), not
    // by which accessor succeeds.
    static ApiResponse loading(QString message) { return ApiResponse(Status::LOADING, std::nullopt, std::move(message)); }
    static ApiResponse completed(T data) { return ApiResponse(Status::COMPLETED, std::move(data), std::nullopt); }
    static ApiResponse error(QString message) { return ApiResponse(Status::ERROR, std::nullopt, std::move(message)); }

    Status status() const { return m_status; }
    const T &data() const
    {
        if (!m_data)
            throw std::logic_error("ApiResponse: no data in this form");
        return *m_data;
    }
    const QString &message() const
    {
        if (!m_message)
            throw std::logic_error("ApiResponse: no message in this form");
        return *m_message;
    }

    // A missing part prints as "null" instead of throwing, so any form can be printed; the data
    // itself is never shown, only whether it is there.
    QString toString() const
    {
        return QStringLiteral("Status : ") + statusText(m_status) + QStringLiteral(" \n Message : ")
            + m_message.value_or(QStringLiteral("null")) + QStringLiteral(" \n Data : ")
            + (m_data ? QStringLiteral("Instance of data") : QStringLiteral("null"));
    }

private:
    // Private, so the three factories are the only way in and status always matches the filled
    // optional.
    ApiResponse(Status status, std::optional<T> data, std::optional<QString> message)
        : m_status(status), m_data(std::move(data)), m_message(std::move(message))
    {
    }

    Status m_status;
    std::optional<T> m_data;
    std::optional<QString> m_message;
};
