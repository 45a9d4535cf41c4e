#pragma once

#include <QFont>

// The two shared heading styles; no colour or family of their own.
class TextStyles
{
public:
    TextStyles() = delete;

    static const QFont &h1(); // 22 points, bold
    static const QFont &h2(); // 16 points, bold
};
