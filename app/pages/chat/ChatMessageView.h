#pragma once

// What one row of a chat shows, taken from a message by the page's
// view-model: the text and time of its bubble, on which side it stands, and
// for someone else's message the author line.

#include <QString>

#include <optional>

struct ChatMessageView
{
    QString text;
    QString time;            // "HH:mm" in local time; empty when unknown
    bool own = false;        // right, dark; otherwise left, light, under the author line
    QString author;          // someone else's message: the user name
    QString caption;         // under the user name ("Doctor"); may be empty
    std::optional<QString> photo; // the author's picture name
    bool hasMenu = false;    // a "more" button beside the bubble
};
