/*
 * Subscribes to a stream when constructed and keeps each value it publishes in a vector, in
 * arrival order; forms() renders those values as short strings that a test can compare in one
 * check.
 */
#pragma once

// Records what a bloc publishes on one of its streams, in order.

#include "networking/ApiResponse.h"

#include <QObject>
#include <QStringList>

#include <vector>

template <typename Answer>
class StreamRecorder
{
public:
    template <typename Stream>
    explicit StreamRecorder(Stream &stream)
    {
        // The context handed to listen is a member, so it is destroyed together with the recorder
        // that the callback captures.
        stream.listen(&m_context, [this](const ApiResponse<Answer> &value) { m_values.push_back(value); });
    }

    const std::vector<ApiResponse<Answer>> &values() const { return m_values; }
    int count() const { return int(m_values.size()); }
    // Needs at least one recorded value; back() on an empty vector is undefined.
    const ApiResponse<Answer> &last() const { return m_values.back(); }

    // "LOADING:<message>", "COMPLETED", "ERROR:<message>" for each value.
    QStringList forms() const
    {
        QStringList forms;
        for (const auto &value : m_values) {
            switch (value.status()) {
            case Status::LOADING:
                // The message is appended as it is, so a loading value with an empty message gives
                // "LOADING:".
                forms << QStringLiteral("LOADING:") + value.message();
                break;
            case Status::COMPLETED:
                forms << QStringLiteral("COMPLETED");
                break;
            case Status::ERROR:
                forms << QStringLiteral("ERROR:") + value.message();
                break;
            }
        }
        return forms;
    }

private:
    QObject m_context;
    std::vector<ApiResponse<Answer>> m_values;
};
